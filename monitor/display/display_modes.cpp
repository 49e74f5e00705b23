/*
 * Keeps the user from hiding the spectrum when no envelope would be left to see. The toggle's
 * handler reads the state of the widgets themselves, refuses and clears a choice that leaves
 * nothing on display, and otherwise greys or frees the spectrum controls. The same test is offered
 * as a plain check, and the affine correction goes straight from its toggle to
 * CurrentParamSpectre.
 */
#include "monitor/display/display_modes.h"

#include <cstdio>

#include "common/dialogs/widget_flags.h"
#include "monitor/state/gate_globals.h"
#include "monitor/labels/message_texts.h"

namespace {

const char* const kSpectrumControls[] = {"PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection",
                                         "PtSliderPaletteSpectreMin", "PtSliderPaletteSpectreMax",
                                         "PtLabelSeuilAffineMax"};
// The lower envelope counts too: "No spectrum" with it alone shows a curve.
const char* const kEnvelopeToggles[] = {"PtToggleEnvMax", "PtToggleEnvMaxN", "PtToggleEnvPlusMoins", "PtToggleEnvMean"};
constexpr long kSelectable = 128;  // Pt_SELECTABLE

bool noEnvelope() {
  for (const char* t : kEnvelopeToggles)
    if (widgetSet(t)) return false;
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
  // The toggle is already set when this runs, so a refusal has to clear it again. Returning here
  // leaves the spectrum controls as they were.
  if (set && widgetSet("PtToggleButtonNoSpectrum") && noEnvelope()) {
    launchMsgNoEnvSelected();
    PtSetResource(toggle, Pt_ARG_FLAGS, 0L, Pt_SET);
    return 0;
  }
  showActiveParamSpectre(set ? 1 : 0);
  return 0;
}

// Needed besides the handler, since an envelope can be switched off after "no spectrum" was
// accepted.
int testModeNoSpectrumOK() { return widgetSet("PtToggleButtonNoSpectrum") && noEnvelope() ? -1 : 0; }

void launchMsgNoEnvSelected() {
  std::printf("Be careful!!! no envelop selected...\n");
  PtWidget_t* parent = ApWidget("indices_courbe_aff");
  showAlert(parent, "PtLabelMsgBeCareful", "PtLabelNoEnvelopSelected", "PtLabelOk", 0);
}
