/*
 * Shows modal alerts over the monitoring window with texts looked up by label name; the question
 * returns the number of the pressed button, the two notices return nothing.
 */
#include "monitor/emboli/emboli_alerts.h"

#include <string>

#include "monitor/labels/message_texts.h"
#include "platform/gui/pt_dialogs.h"

int launchMsgRedoEmboliDetection() {
  const std::string title = msgText("PtLabelRedoEDTitle"), text = msgText("PtLabelRedoED");
  const std::string ok = msgText("PtLabelOk"), no = msgText("PtButtonNo"), cancel = msgText("PtButtonCancel");
  // The array holds bare pointers into the strings above, so those must stay alive until PtAlert
  // returns.
  const char* buttons[] = {ok.c_str(), no.c_str(), cancel.c_str()};
  return PtAlert(ApWidget("monitoring"), nullptr, title.c_str(), nullptr, text.c_str(), "helv14", 3, buttons, nullptr,
                 1, 3, Pt_MODAL);
}

void launchMsgUnableToRedoEmboliDetection() {
  showAlert(ApWidget("monitoring"), "PtLabelRedoEDTitle", "PtLabelUnableToRedoED", "PtLabelOk", Pt_MODAL);
}

void launchMsgEventWindowsNotWritten() {
  showAlert(ApWidget("monitoring"), "PtLabelRedoEDTitle", "PtLabelEventWindowsNotWrittenED", "PtLabelOk", Pt_MODAL);
}
