// tcddiag: the diagnostic examination program.
#include "diag/acquisition/board_attach.h"
#include "diag/doppler/add_same_next_dialog.h"
#include "diag/doppler/cursors.h"
#include "diag/doppler/display_dialog.h"
#include "diag/doppler/envelope_dialog.h"
#include "diag/doppler/hotkey_dopp.h"
#include "diag/doppler/modem_module.h"
#include "diag/doppler/probe_dialog.h"
#include "diag/doppler/speed_baseline.h"
#include "diag/doppler/spectrum_mode.h"
#include "diag/doppler/vessel_dialog.h"
#include "diag/doppler/window_blocking.h"
#include "diag/doppler/window_controls.h"
#include "diag/export/export_binding.h"
#include "diag/export/video_setup.h"
#include "diag/flow/examination_flow.h"
#include "diag/letter/letter_binding.h"
#include "diag/replay/sound_controls.h"
#include "diag/replay/sound_track_pane.h"
#include "diag/review/review_window.h"
#include "diag/save/save_callbacks.h"
#include "diag/startup/start.h"
#include "diag/startup/window_setup.h"
#include "platform/devroot.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "sim/install.h"

namespace {

const ApContext_t AbContext{"tcddiag:common"};
// The interrupt thread attaches the board within milliseconds; one that
// takes longer than this counts as absent.
constexpr int kAttachWaitMs = 5000;

}  // namespace

int main(int argc, char* argv[]) {
  platform::anchorDeviceRoot();
  sim::installSimulatedDevices();
  // The shared export dialog first: this program's own forms may replace callbacks of it.
  registerDiagExportCallbacks();
  registerDiagLetterCallbacks();
  registerFlowCallbacks();
  registerSaveCallbacks();
  registerReviewCallbacks();
  registerSpectrumModeCallbacks();
  registerModeMCallbacks();
  registerProbeDialogCallbacks();
  registerCursorCallbacks();
  registerWindowControlCallbacks();
  registerSpeedBaselineCallbacks();
  registerHotkeyDoppCallbacks();
  registerEnvelopeDialogCallbacks();
  registerWindowBlockingCallbacks();
  registerVesselDialogCallbacks();
  registerAddSameNextCallbacks();
  registerDisplayDialogCallbacks();
  registerSoundTrackCallbacks();
  registerSoundControlCallbacks();
  registerVideoSetupCallbacks();
  ApInitialize(argc, argv, &AbContext);
  start(argc, argv);
  // No board command goes out before the thread has attached the board.
  waitBoardAttach(kAttachWaitMs);
  ApLinkWindow(nullptr, "doppler", initDoppler);
  ApLinkWindow(nullptr, "presentation", initPresentation);
  PtMainLoop();
  PtExit(0);
}
