// tcdmonitor: the monitoring program.
#include "monitor/trends/trend_callbacks.h"
#include "monitor/acquisition/acquisition_start.h"
#include "monitor/acquisition/program_end.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/config/config_callbacks.h"
#include "monitor/controls/board_handback.h"
#include "monitor/controls/control_callbacks.h"
#include "monitor/keys/key_handler.h"
#include "monitor/keys/preview_keys.h"
#include "monitor/menu/monitor_menu.h"
#include "monitor/display/audiogram.h"
#include "monitor/display/modem_controls.h"
#include "monitor/intake/board_attach.h"
#include "monitor/recording/writer_thread.h"
#include "monitor/window/presentation_start.h"
#include "monitor/window/control_followers.h"
#include "monitor/window/trend_followers.h"
#include "monitor/startup/window_start.h"
#include "monitor/window/window_callbacks.h"
#include "monitor/emboli/emboli_callbacks.h"
#include "monitor/export/export_binding.h"
#include "monitor/preview/preview_window.h"
#include "common/export/video_frames.h"
#include "monitor/export/video_capture.h"
#include "monitor/export/video_export.h"
#include "monitor/input/input_proc.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/startup/single_monitoring.h"
#include "monitor/startup/start4.h"
#include "platform/devroot.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/display_lost.h"
#include "platform/gui/pt_loop.h"
#include "sim/board.h"
#include "sim/install.h"

namespace {

const ApContext_t AbContext{"tcdmonitor:common"};
// The interrupt thread attaches the board within a few milliseconds; a
// board that takes longer than this counts as absent.
constexpr int kAttachWaitMs = 5000;

}  // namespace

int main(int argc, char* argv[]) {
  platform::anchorDeviceRoot();
  sim::installSimulatedDevices();
  // A simulated board faster than real time waits for the writer as real
  // time would let it finish each half ring.
  if (sim::Board* board = sim::installedBoard()) board->setHostPacer(ringHasRoomForNextColumn);
  registerConfigCallbacks();
  registerSessionCallbacks();
  registerTrendCallbacks();
  registerWindowCallbacks();
  registerModeMCallbacks();
  registerAudiogramCallbacks();
  registerTrendFollowers();
  registerControlFollowers();
  registerRecordingCallbacks();
  registerRedoAcquisition();
  registerExportCallbacks();
  registerKeyHandlerCallbacks();
  registerEmboliCallbacks();
  registerControlCallbacks();
  registerMenuCallbacks();
  registerPreviewCallbacks();
  registerPreviewKeyCallbacks();
  registerVideoCallbacks();
  registerReplayCallbacks();
  registerReplayColumnStep();
  registerVideoReplayFollower();
  gui::setDisplayLostHandler(endWithoutDisplay);
  ApInitialize(argc, argv, &AbContext);
  // A second monitoring would share this device's files: refused before
  // it touches the board, the keyboard controller or any file.
  if (refuseSecondMonitoring()) PtExit(0);
  // Products of an earlier run are never exported as this run's.
  removeVideoProducts();
  if (start4(argc, const_cast<const char**>(argv)) == -1) settleBoardAttach(BoardAttach::Absent);
  waitBoardAttach(kAttachWaitMs);
  ApLinkWindow(nullptr, "monitoring", init4);
  ApLinkWindow(nullptr, "presentation", initPresentation);
  PtMainLoop();
  setParamOndixTCD();
  PtExit(0);
}
