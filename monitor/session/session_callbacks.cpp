/*
 * Ties callback names to functions, so that widgets described in resource files can reach the code
 * that handles them. Most entries go straight to a function that already has the callback
 * signature. Two local adapters serve functions that take other arguments.
 */
#include "monitor/session/session_callbacks.h"

#include "monitor/display/active_gate.h"
#include "monitor/display/display_modes.h"
#include "monitor/display/presentation_return.h"
#include "monitor/display/snapshot_background.h"
#include "monitor/session/cards.h"
#include "monitor/session/save_dialogs.h"
#include "platform/gui/photon.h"

namespace {

// returnToExam takes no arguments and its result is not used, so the adapter supplies the status
// itself. It answers Pt_CONSUME, while onNoSpectrum answers Pt_CONTINUE.
int onReturnToExam(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  returnToExam();
  return Pt_CONSUME;
}

int onNoSpectrum(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  showModeNoSpectrum(widget);
  return Pt_CONTINUE;
}

}  // namespace

// The strings must match the resource files letter for letter; a name changed on one side only no
// longer finds its function.
void registerSessionCallbacks() {
  ApRegisterCallback("on_saveMonitEvent", on_saveMonitEvent);
  ApRegisterCallback("on_exitMonitoring", on_exitMonitoring);
  ApRegisterCallback("fillMsgSaveMonit", fillMsgSaveMonit);
  ApRegisterCallback("fillMsgSavePreview", fillMsgSavePreview);
  ApRegisterCallback("on_SaveMonitoring", on_SaveMonitoring);
  ApRegisterCallback("on_SavePreviewOK", on_SavePreviewOK);
  ApRegisterCallback("on_savePreview", on_savePreview);
  ApRegisterCallback("on_quitPreview", on_quitPreview);
  ApRegisterCallback("on_fiche_patient", on_fiche_patient);
  ApRegisterCallback("on_fiche_user", on_fiche_user);
  ApRegisterCallback("setColorBackground", setColorBackground);
  ApRegisterCallback("returnToExam", onReturnToExam);
  ApRegisterCallback("setTransfoSpectre", setTransfoSpectre);
  ApRegisterCallback("showModeNoSpectrum", onNoSpectrum);
}
