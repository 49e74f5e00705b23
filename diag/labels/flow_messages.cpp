/*
 * Asks the operator through modal alerts. The public functions hand message labels to ask, which
 * looks up each text with msgText, takes its parent window from frontWindow and reduces the reply
 * to a button number. The one-button messages drop that number.
 */
#include "diag/labels/flow_messages.h"

#include <cstdio>

#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"

namespace {

PtWidget_t* frontWindow() {
  PtWidget_t* review = ApWidget("presentation");
  // The widget may exist without being on screen; only a realized review counts as the front
  // window.
  if (review && PtWidgetIsRealized(review)) return review;
  return ApWidget("doppler");
}

// A question with up to three buttons; the 1-based button chosen, 0 when the
// question was closed.
int ask(const char* title, const char* message, int count, const char* b1, const char* b2 = nullptr,
        const char* b3 = nullptr) {
  // Absent buttons get an empty string, so the array holds no null pointer; count says how many
  // entries are used.
  const char* buttons[3] = {msgText(b1), b2 ? msgText(b2) : "", b3 ? msgText(b3) : ""};
  const char* fonts[3] = {"helv14", "helv14", "helv14"};
  // The 1 after the fonts makes the first button the default one.
  const int r = PtAlert(frontWindow(), nullptr, msgText(title), nullptr, msgText(message), "helv14", count, buttons,
                        fonts, 1, 0, Pt_MODAL);
  return r < 0 ? 0 : r;
}

}  // namespace

const char* msgText(const char* label) {
  // Opened at each use: a handle kept across a reload of the resources
  // would name a database that is gone.
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* text = db ? ApGetTextRes(db, label) : nullptr;
  ApCloseDBase(db);
  // No database, no such label and an empty text end alike: the label is printed and "" returned,
  // so callers need no null check.
  if (!text || !*text) {
    std::printf("error ApGetTextRes %s\n", label);
    return "";
  }
  return text;
}

void alertNbMaxVessel() { ask("PtLabelMsg5_title", "PtLabelMsg5", 1, "PtButtonOK"); }

void launchMsgFirstVessel() { ask("PtLabelMsg4_title", "PtLabelMsg4", 1, "PtButtonOK"); }

void launchMsgLastVessel() { ask("PtLabelMsg4_title", "PtLabelLastVessel", 1, "PtButtonOK"); }

// The order of the labels fixes the number returned, so moving a button changes what its answer
// means to the caller.
int launchMsgEndExam() { return ask("PtLabelMsg2_title", "PtLabelMsg2", 3, "PtButtonYes", "PtButtonReturnExam", "PtButtonAdd"); }

void launchMsgUnableToDeleteVessel() {
  ask("PtLabelMsgUnableDeleteVesselTitle", "PtLabelMsgUnableDeleteVessel", 1, "PtButtonOK");
}

int launchMsgRemoveSpectrumFromPreview() {
  return ask("PtLabelMsgRemoveSpectrumFromPreviewTitle", "PtLabelMsgRemoveSpectrumFromPreview", 2, "PtButtonOK",
             "PtButtonCancel");
}

int launchMsgDeleteSpectrum() {
  return ask("PtLabelMsgDeleteSpectrumTitle", "PtLabelMsgDeleteSpectrum", 2, "PtButtonOK", "PtButtonCancel");
}

int launchMsgVisavis(bool deleted) {
  return ask("PtLabelMsg4_title", deleted ? "PtLabelVaV_Deleted" : "PtLabelVaV_Changed", 3, "PtButtonYes", "PtButtonNo",
             "PtButtonCancel");
}
