// The redo after the save question: the recording is discarded and a new
// acquisition starts on the board, unless the save failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/save_state.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/quiet_board.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/tests/stand_in_modules.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

// The board acknowledges but sends no columns.
class SaveRedo : public monitor_test::QuietBoard {
 protected:
  // The question's widgets come from the two resource files, so the headless GUI and the callbacks
  // are ready before the files are loaded, and the window that the question blocks is opened after
  // them.
  void SetUp() override {
    QuietBoard::SetUp();
    monitor_test::initHeadlessGui();
    registerSessionCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/save_dialogs.json");
    // A small "monitoring" window stands in for the program's.
    window_ = standIns_.openMonitoringWindow();
    std::filesystem::create_directories(root_ / "home/config");
    // The values are kept before the lines below change them, so that TearDown can put back what
    // earlier tests left.
    saved_.keep(pathname_exam, CurrentParamSpectre, num_config, modeReadOnly, file_mode, num_spectre_actif,
                fftStarted, flag_monitoring, flag_monitoring_saved, flag_exit, flag_redo);
    monitor_test::resetGatesToDefaults();
    num_config = 1;
    loadDefaultParameters(1);
    getModeConfig(1);
    modeReadOnly = 0;
    file_mode = 1;
    num_spectre_actif = 0;
    fftStarted = 0;
    // The state is a running, unsaved recording with a redo asked for. As fftStarted begins at 0,
    // a value of 1 after the answer shows that the redo started an acquisition.
    flag_monitoring = 1;
    flag_monitoring_saved = 0;
    flag_exit = 0;
    flag_redo = 1;
  }
  void TearDown() override {
    // window_ is still null when SetUp ended before opening it.
    if (window_) PtDestroyWidget(window_);
    saved_.restore();
    QuietBoard::TearDown();
  }
  // Counts the start commands in the board's log. Each comparison adds 0 or 1, so a log with one
  // CMD_START_FFT frame and two other entries gives 1.
  size_t starts() {
    size_t n = 0;
    for (const auto& e : board().log().entries()) n += e.kind == "frame" && e.b == CMD_START_FFT;
    return n;
  }

  PtWidget_t* window_ = nullptr;

  monitor_test::StandInModules standIns_;
  monitor_test::SavedGlobals saved_;
};

// Answering No gives up the recording: the question closes, the window is free again,
// flag_monitoring falls from 1 to 0 and fftStarted rises from 0 to 1.
TEST_F(SaveRedo, NoStartsANewAcquisition) {
  launchMsgSaveMonitoring();
  EXPECT_EQ(td::get("Save_monitoring", "window_title"), "Redo monitoring");
  // The callback is called directly with the button as its widget, so no click has to pass through
  // the event loop.
  on_SaveMonitoring(ApWidget("PtButtonSaveMonitoringNo"), nullptr, nullptr);
  EXPECT_EQ(ApWidget("Save_monitoring"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_monitoring, 0);
  EXPECT_EQ(fftStarted, 1);
}

TEST_F(SaveRedo, FailedSaveKeepsTheRecordingAndTheBoardStill) {
  // SetUp makes no such folder, so the archive has nowhere to go and the save fails.
  std::strcpy(pathname_exam, "/home/NoSuchArchiveFolder");
  std::strcpy(CurrentPatient.Name, "Martin");
  std::strcpy(CurrentPatient.FirstName, "Anne");
  std::strcpy(CurrentUser.Name, "Durand");
  // Frames logged during SetUp must not count, as starts() goes through the whole log.
  board().log().clear();
  td::answer("1");
  launchMsgSaveMonitoring();
  on_SaveMonitoring(ApWidget("PtButtonSaveMonitoringYes"), nullptr, nullptr);
  // The refusal is checked from two sides: the program's own flags are unchanged, and no start
  // frame reached the board. Either check alone would miss a start that the other side shows.
  EXPECT_EQ(flag_monitoring, 1);
  EXPECT_EQ(fftStarted, 0);
  EXPECT_EQ(starts(), 0u) << "the board was started over the unsaved recording";
}

}  // namespace
