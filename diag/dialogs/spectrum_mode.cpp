/*
 * Enforces that hiding the spectrum requires at least one envelope to be shown. The toggle's
 * callback reads the widgets by name, then either greys the spectrum controls, enables them again,
 * or warns and clears the toggle. No state is kept here: the widgets' flags hold all of it, so the
 * display dialog must be open.
 */
#include "diag/dialogs/spectrum_mode.h"

#include <cstdio>
#include <initializer_list>

#include "common/dialogs/widget_flags.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

// The fallback is used when the database did not open, the text is missing or the text is empty,
// so the warning always has wording.
const char* textOf(ApDBase_t* db, const char* name, const char* fallback) {
  const char* t = db ? ApGetTextRes(db, name) : nullptr;
  return t && *t ? t : fallback;
}

}  // namespace

int testModeNoSpectrumOK() {
  if (!widgetSet("PtToggleButtonNoSpectrum")) return 0;
  for (const char* env : {"PtToggleButtonEnvlp", "PtToggleButtonEnvlpN", "PtToggleButtonEnvlpDir",
                          "PtToggleButtonEnvlpMoy"})
    if (widgetSet(env)) return 0;
  return -1;
}

void launchMsgNoEnvSelected() {
  std::printf("Be careful!!! no envelop selected...\n");
  ApDBase_t* db = ApOpenDBase("msgdbase");
  const char* ok[] = {textOf(db, "PtLabelOk", "OK")};
  const char* fonts[] = {"helv14"};
  PtAlert(ApWidget("Affichage"), nullptr, textOf(db, "PtLabelMsg3_title", "Be careful !"), nullptr,
          textOf(db, "PtLabelNoEnvelopSelected", "No envelop selected !!"), "helv14", 1, ok, fonts, 1, 1,
          Pt_MODAL);
  // Closed only after the alert, whose texts were read from this database.
  if (db) ApCloseDBase(db);
}

void showActiveParamSpectre(int disabled) {
  // The same two bits form the mask below, so a toggle's Pt_SET state survives being greyed.
  const long flags = disabled == 1 ? Pt_BLOCKED | Pt_GHOST : 0L;
  for (const char* name : {"PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection", "PtSliderPaletteSpectreMin",
                           "PtLabelSeuilAffineMin"})
    if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, flags, Pt_BLOCKED | Pt_GHOST);
}

int showModeSpectrum(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* toggle = ApWidget("PtToggleButtonNoSpectrum");
  if (!toggle) return Pt_CONTINUE;
  // Switching the choice off needs no envelope check; the controls are simply enabled.
  if (!(PtGetLong(toggle, Pt_ARG_FLAGS) & Pt_SET)) {
    showActiveParamSpectre(0);
    return Pt_CONTINUE;
  }
  if (testModeNoSpectrumOK() == -1) {
    // Envelopes only needs an envelope to show: the choice is undone.
    launchMsgNoEnvSelected();
    // Only Pt_SET is cleared. The function returns before any greying, so the spectrum controls
    // stay as they were.
    PtSetResource(toggle, Pt_ARG_FLAGS, 0L, Pt_SET);
    return Pt_CONTINUE;
  }
  showActiveParamSpectre(1);
  return Pt_CONTINUE;
}

void registerSpectrumModeCallbacks() { ApRegisterCallback("showModeSpectrum", showModeSpectrum); }
