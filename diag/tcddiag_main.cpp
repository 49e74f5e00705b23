// tcddiag: the diagnostic examination program.
#include "diag/cursors/cursors.h"
#include "diag/dialogs/add_same_next_dialog.h"
#include "diag/dialogs/display_dialog.h"
#include "diag/dialogs/envelope_dialog.h"
#include "diag/dialogs/probe_dialog.h"
#include "diag/dialogs/spectrum_mode.h"
#include "diag/dialogs/vessel_dialog.h"
#include "diag/export/export_binding.h"
#include "diag/export/video_setup.h"
#include "diag/flow/examination_flow.h"
#include "diag/intake/board_attach.h"
#include "diag/keys/hotkey_dopp.h"
#include "diag/keys/speed_baseline.h"
#include "diag/letter/letter_binding.h"
#include "diag/menu/window_controls.h"
#include "diag/modem/modem_module.h"
#include "diag/print/page_images.h"
#include "diag/replay/sound_controls.h"
#include "diag/replay/sound_track_pane.h"
#include "diag/review/review_window.h"
#include "diag/save/exit_diag.h"
#include "diag/save/save_callbacks.h"
#include "diag/startup/start.h"
#include "diag/startup/window_setup.h"
#include "diag/window/window_blocking.h"
#include "platform/devroot.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/display_lost.h"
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
  registerVideoExportFollower();
  registerDiagLetterCallbacks();
  registerPageImagesWriter();
  registerFlowCallbacks();
  registerNextVesselLaunch();
  registerSaveCallbacks();
  registerReviewCallbacks();
  registerSpectrumModeCallbacks();
  registerModeMCallbacks();
  registerModeMFollowers();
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
  gui::setDisplayLostHandler(endWithoutDisplay);
  ApInitialize(argc, argv, &AbContext);
  start(argc, argv);
  // No board command goes out before the thread has attached the board.
  waitBoardAttach(kAttachWaitMs);
  ApLinkWindow(nullptr, "doppler", initDoppler);
  ApLinkWindow(nullptr, "presentation", initPresentation);
  PtMainLoop();
  PtExit(0);
}
