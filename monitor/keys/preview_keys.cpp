/*
 * Turns key presses and button clicks into preview, print, save, quit and scroll actions. From the
 * monitoring window, a decision on three state flags picks the steps, and the activation routine
 * runs them in order: stop, open, print dialog. Inside the preview, one handler consumes the keys
 * it recognises and lets the rest continue.
 */
#include "monitor/keys/preview_keys.h"

#include "devlib/key_symbols.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/display/presentation_return.h"
#include "monitor/preview/preview_window.h"
#include "monitor/preview/print_page.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "platform/gui/photon.h"

namespace {

// Masking ignores other modifier bits, such as Num Lock; Ctrl+Shift still fails.
bool ctrlAlone(const PhKeyEvent_t& k) {
  return (k.key_mods & (Pk_KM_Ctrl | Pk_KM_Shift | Pk_KM_Alt)) == Pk_KM_Ctrl;
}

}  // namespace

PreviewStep previewPageStep(int replay, int recording, int live) {
  // A recording blocks only while live: (0,1,1) gives Nothing, but (0,1,0) reaches Open.
  if (replay == 1 || (recording == 1 && live == 1)) return PreviewStep::Nothing;
  return live == 1 ? PreviewStep::StopThenOpen : PreviewStep::Open;
}

void activateButtonPrintPage() {
  switch (previewPageStep(fftTimerStarted, flag_monitoring, fftStarted.load())) {
    case PreviewStep::Nothing:
      return;
    case PreviewStep::StopThenOpen:
      stopAcquisition();
      [[fallthrough]];
    case PreviewStep::Open:
      gotoPreview();
      launchMsgPrintPage();
      return;
  }
}

int on_previewPage(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonPrintPage();
  return Pt_CONSUME;
}

int hotkeyPreview4(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!cbinfo || !cbinfo->event) return Pt_CONTINUE;
  auto* k = static_cast<PhKeyEvent_t*>(PhGetData(cbinfo->event));
  // Releases and auto-repeats pass on, so holding the print key asks for one dialog.
  if (!k || !PkIsFirstDown(k->key_flags)) return Pt_CONTINUE;
  const uint32_t sym = k->key_sym;
  if (sym == kKeyPrint || sym == kKeyPedal1 || ((sym == 'p' || sym == 'P') && ctrlAlone(*k))) {
    launchMsgPrintPage();
  } else if (sym == kKeySave || ((sym == 's' || sym == 'S') && ctrlAlone(*k))) {
    activateButtonSavePreview();
  } else if (sym == Pk_Escape || sym == kKeyPedal2) {
    quitPreviewMONIT();
  } else if (sym == Pk_F1) {
    // With file_mode 3, F1 is still consumed but does not leave the preview.
    if (file_mode != 3) goBackToWinMonitoring();
  } else if (previewScroll(0, sym, 0) >= 0) {
    scrollPreviewPage(sym);
  } else {
    return Pt_CONTINUE;
  }
  return Pt_CONSUME;
}

void registerPreviewKeyCallbacks() {
  ApRegisterCallback("hotkeyPreview4", hotkeyPreview4);
  ApRegisterCallback("on_previewPage", on_previewPage);
}
