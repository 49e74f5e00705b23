/*
 * Each button is turned into a made-up key press for applyDopplerKey, so button and key share one
 * path. The widget callbacks ignore a click while fftTimerStarted is 1; changeSpeedDopp and
 * changeBaseLineUp have no such check when called directly.
 */
#include "diag/keys/speed_baseline.h"

#include "diag/intake/acquisition_thread.h"
#include "diag/keys/hotkey_dopp.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

// The buttons act as the keys do.
void changeSpeedDopp() { applyDopplerKey({Pk_F3, 0, false}); }

void changeBaseLineUp() { applyDopplerKey({'B', 0, false}); }

namespace {

int on_changeSpeedDopp(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftTimerStarted.load() != 1) changeSpeedDopp();
  return Pt_CONTINUE;
}

int on_changeBaseLine(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftTimerStarted.load() != 1) changeBaseLineUp();
  return Pt_CONTINUE;
}

}  // namespace

void registerSpeedBaselineCallbacks() {
  ApRegisterCallback("on_changeSpeedDopp", on_changeSpeedDopp);
  ApRegisterCallback("on_changeBaseLine", on_changeBaseLine);
}
