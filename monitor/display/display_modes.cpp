#include "monitor/display/display_modes.h"

#include <cstdio>

#include "common/archive/letter_widget.h"
#include "common/archive/text_height.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/recording/recording_control.h"
#include "monitor/preview/letter_window.h"
#include "monitor/session/message_texts.h"

namespace {

const char* const kSpectrumControls[] = {"PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection",
                                         "PtSliderPaletteSpectreMin", "PtSliderPaletteSpectreMax",
                                         "PtLabelSeuilAffineMax"};
// The lower envelope counts too: "No spectrum" with it alone shows a curve.
const char* const kEnvelopeToggles[] = {"PtToggleEnvMax", "PtToggleEnvMaxN", "PtToggleEnvPlusMoins", "PtToggleEnvMean"};
constexpr long kSelectable = 128;  // Pt_SELECTABLE

bool isSet(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && (PtWidgetFlags(w) & Pt_SET);
}

bool noEnvelope() {
  for (const char* t : kEnvelopeToggles)
    if (isSet(t)) return false;
  return true;
}

}  // namespace

int setTransfoSpectre(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* toggle = widget ? widget : ApWidget("PtToggleButtonAffineCorrection");
  if (toggle) CurrentParamSpectre.affineCorrection = (PtWidgetFlags(toggle) & Pt_SET) ? 1 : 0;
  return Pt_CONTINUE;
}

void showActiveParamSpectre(int disabled) {
  const long off = Pt_GHOST | Pt_BLOCKED;
  for (const char* name : kSpectrumControls) {
    PtWidget_t* w = ApWidget(name);
    if (!w) continue;
    if (disabled == 1)
      PtSetResource(w, Pt_ARG_FLAGS, off, off | kSelectable);
    else
      PtSetResource(w, Pt_ARG_FLAGS, kSelectable, off | kSelectable);
  }
}

int showModeNoSpectrum(PtWidget_t* toggle) {
  if (!toggle) return 0;
  const bool set = PtWidgetFlags(toggle) & Pt_SET;
  if (set && isSet("PtToggleButtonNoSpectrum") && noEnvelope()) {
    launchMsgNoEnvSelected();
    PtSetResource(toggle, Pt_ARG_FLAGS, 0L, Pt_SET);
    return 0;
  }
  showActiveParamSpectre(set ? 1 : 0);
  return 0;
}

int testModeNoSpectrumOK() { return isSet("PtToggleButtonNoSpectrum") && noEnvelope() ? -1 : 0; }

void launchMsgNoEnvSelected() {
  std::printf("Be careful!!! no envelop selected...\n");
  PtWidget_t* parent = ApWidget("indices_courbe_aff");
  showAlert(parent, "PtLabelMsgBeCareful", "PtLabelNoEnvelopSelected", "PtLabelOk", 0);
}

void launchMsgEndPage() {
  showAlert(ApWidget("dialog_letter"), "PtLabelMsg4_title", "PtLabelEndPage", "PtButtonOK", Pt_MODAL);
}

int showEndPage(PtWidget_t* widget, void*, PtCallbackInfo_t* cbinfo) {
  if (flag_letter_saved == 2) {
    flag_letter_saved = 1;
    showLetterSaveState();
  }
  if (!widget || !cbinfo || !cbinfo->cbdata) return Pt_CONTINUE;
  auto* change = static_cast<PtTextCallback_t*>(cbinfo->cbdata);
  std::printf("current pos:%d %d\n", change->start_pos, change->end_pos);
  std::printf("calculateTextHeight...\n");
  const int fits = calculateTextHeight(widget);
  int height = text_height;
  if (change->text && change->length > 0 && change->text[0] == '\n') {
    PtMultiTextLine_t line{};
    if (PtMultiTextInfo(widget, Pt_MT_QUERY_LINE, 0, 1, &line) == 0)
      height += line.extent.lr.y - line.extent.ul.y + 1;
  }
  std::printf("height = %d\n", height);
  std::printf("ret= %d\n", fits);
  if (height >= LETTER_PAGE_HEIGHT) {
    launchMsgEndPage();
    change->length = 0;
    if (PtWidget_t* window = PtFindDisjoint(widget)) PtWindowToFront(window);
    PtContainerGiveFocus(widget, nullptr);
  }
  return Pt_CONTINUE;
}
