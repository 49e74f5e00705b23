// The monitoring window's set-up by start mode, on the simulated board: the
// window laid out for the configuration, and what reaches the board (a live
// start resets it and starts or waits for the configuration dialog; the
// archive modes leave it alone).
#include "monitor/startup/window_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/config/config_callbacks.h"
#include "monitor/config/probe_config.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/recording/fft_control.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/live_board.h"
#include "monitor/window/optional_module.h"
#include "monitor/state/window_tables.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/window/window_setup.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

namespace fs = std::filesystem;

// FIFO cleared (version asked twice), firmware version, logic reset, both
// units to a neutral probe, sound-track playback off.
const std::vector<uint32_t> kInitialState = {22, 22, 22, 20, 32, 34, 41, 35, 32, 34, 41, 35, 32, 24};
constexpr uint32_t kStartDoppler = 17;

void loadWindowResources() {
  static const bool loaded = [] {
    monitor_test::initHeadlessGui();
    registerConfigCallbacks();
    registerSessionCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/probe_configuration.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/config_dialogs.json");
    return true;
  }();
  (void)loaded;
}

bool realized(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && PtWidgetIsRealized(w);
}

bool blocked(PtWidget_t* w) { return w && (PtWidgetFlags(w) & Pt_BLOCKED) != 0; }

class WindowSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tcd-window-setup-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/ArchiveExam/rep_saveMonitoring");
    loadWindowResources();
    board_ = std::make_unique<monitor_test::LiveBoard>(root_);
    ASSERT_TRUE(board_->attached());
    // The live columns leave their processing state (the analog-input module's among it)
    // and the ring's place in the recording.
    saved_.keep(modeReadOnly, flag_pSoc, mode_module_Q7, pathname_exam, num_config, name_config, file_mode,
                monitorProcessing, gateProcessing, num_last_colonne, nb_col_env);
    modeReadOnly = 0;
    flag_pSoc = 0;
    mode_module_Q7 = 0;
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    transfertDefaultDopp();
    num_config = 8;  // four gates in the small layout
    loadDefaultParameters(num_config);
    std::strcpy(name_config, "Bilateral multigate");
  }
  void TearDown() override {
    if (fftStarted == 1) stopFFT();
    for (const char* module : {"Probe_configuration", "Patient_TO", "monitoring"})
      while (PtWidget_t* w = ApWidget(module)) PtDestroyWidget(w);
    PtUnblockWindows(list_blocked_init);
    list_blocked_init = nullptr;
    board_.reset();
    transfertDefaultDopp();
    saved_.restore();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Opens the window as the program does; the frames it sent.
  std::vector<uint32_t> open() {
    const size_t mark = board_->mark();
    window_ = ApLinkWindow(nullptr, "monitoring", init4);
    return board_->framesFrom(mark);
  }
  static bool startsWith(const std::vector<uint32_t>& v, const std::vector<uint32_t>& head) {
    return v.size() >= head.size() && std::equal(head.begin(), head.end(), v.begin());
  }

  fs::path root_;
  std::unique_ptr<monitor_test::LiveBoard> board_;
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

TEST_F(WindowSetup, PresetResetsTheBoardLaysTheWindowOutAndStarts) {
  file_mode = 1;
  flag_monitoring = 1;
  flag_alarm = 1;
  const std::vector<uint32_t> frames = open();
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(startsWith(frames, kInitialState));
  EXPECT_NE(std::find(frames.begin(), frames.end(), kStartDoppler), frames.end());
  EXPECT_EQ(fftStarted.load(), 1);
  EXPECT_EQ(flag_monitoring, 0);
  EXPECT_EQ(flag_alarm, 0);
  EXPECT_STREQ(PtGetString(window_, Pt_ARG_WINDOW_TITLE), "Bilateral multigate");
  for (int g = 0; g < 4; ++g) {
    ASSERT_NE(ptRawSpectre[g], nullptr) << g;
    EXPECT_EQ(PtGetLong(ptProgressGainValue[g], Pt_ARG_GAUGE_MAXIMUM), 32) << g;
    EXPECT_FALSE(blocked(ptProgressFilter[g])) << g;
  }
  // Index value labels: gate g, slot k are the pane's index slot k.
  PtWidget_t** const forward[4] = {ptLabelIndexValue0, ptLabelIndexValue1, ptLabelIndexValue2, ptLabelIndexValue3};
  PtWidget_t** const reverse[4] = {ptLabelIndexValueN0, ptLabelIndexValueN1, ptLabelIndexValueN2,
                                   ptLabelIndexValueN3};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < 4; ++k) {
      ASSERT_NE(ptLabelIndice[g * 4 + k], nullptr) << g << " " << k;
      EXPECT_EQ(ptLabelIndice[g * 4 + k], forward[k][g]);
      EXPECT_EQ(ptLabelIndiceN[g * 4 + k], reverse[k][g]);
    }
  // Trend tables: slot s, scale label k is PtLabelTrendIndex<s><k>.
  for (int s = 0; s < 4; ++s) {
    const std::string n = std::to_string(s);
    EXPECT_EQ(ptTrendIndex[s], ApWidget(("PtTrendIndex" + n).c_str()));
    EXPECT_EQ(ptTrendZoom[s], ApWidget(("PtTrendZoom" + n).c_str()));
    ASSERT_NE(ptNumericFloatIndex[s], nullptr);
    EXPECT_EQ(ptNumericFloatIndex[s], ApWidget(("PtNumericFloatIndex" + n).c_str()));
    EXPECT_EQ(PtGetLong(ptNumericFloatIndex[s], Pt_ARG_BASIC_FLAGS) & 0x83, 0);
    EXPECT_EQ(ptNumericFloatMin[s], nullptr);
    EXPECT_EQ(ptNumericFloatMax[s], nullptr);
    for (int k = 0; k < 5; ++k) {
      ASSERT_NE(ptLabelTrendIndexScale[s * 5 + k], nullptr);
      EXPECT_STREQ(ApName(ptLabelTrendIndexScale[s * 5 + k]), ("PtLabelTrendIndex" + n + std::to_string(k)).c_str());
    }
  }
  // Without the keyboard controller's buzzer option the volume button is put away.
  PhPoint_t pos{};
  PtWidgetPos(ApWidget("PtButtonVolume"), &pos);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, 1000);
  EXPECT_TRUE(blocked(ApWidget("PtButtonVolume")));
  EXPECT_FALSE(realized("Probe_configuration"));
}

TEST_F(WindowSetup, VolumeButtonStaysWithTheBuzzerOption) {
  file_mode = 1;
  flag_pSoc = 1;
  open();
  PhPoint_t pos{};
  PtWidgetPos(ApWidget("PtButtonVolume"), &pos);
  EXPECT_NE(pos.y, 1000);
  EXPECT_FALSE(blocked(ApWidget("PtButtonVolume")));
}

TEST_F(WindowSetup, DefaultStartResetsTheBoardThenWaitsForTheConfigurationDialog) {
  file_mode = 0;
  const std::vector<uint32_t> frames = open();
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(startsWith(frames, kInitialState));
  EXPECT_EQ(std::find(frames.begin(), frames.end(), kStartDoppler), frames.end());
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_TRUE(realized("Probe_configuration"));
}

TEST_F(WindowSetup, PresetWithATOProbeOnAHiddenGateAsksThePatientParameters) {
  // Configuration 3 shows gates 0 and 2; the TO probe on gate 2 still counts.
  file_mode = 1;
  num_config = 3;
  loadDefaultParameters(num_config);
  pCurrentDopp[2] = &CurrentPenTO1g1;
  open();
  EXPECT_TRUE(realized("Patient_TO"));
  EXPECT_EQ(fftStarted.load(), 0);
}

TEST_F(WindowSetup, ArchiveModesLeaveTheBoardAlone) {
  struct Case {
    int mode;
    bool panes;
  } cases[] = {{2, true}, {3, false}};
  for (const Case& c : cases) {
    clearSpectrePaneArrays();
    file_mode = c.mode;
    std::strcpy(file_name, "monit260101_101010");
    trend_flag = 0;
    flag_restore = 0;
    nb_buffer_file = 0;
    nb_col_env = 30000;
    val_time_current = 1000;
    // No ordered ring and no half-ring file: the position is looked for in
    // the half-ring files, which tell it is missing.
    if (c.mode == 2) td::answer("1");
    const std::vector<uint32_t> frames = open();
    ASSERT_NE(window_, nullptr) << c.mode;
    EXPECT_TRUE(frames.empty()) << c.mode << ": " << frames.size() << " frames";
    EXPECT_EQ(fftStarted.load(), 0) << c.mode;
    EXPECT_FALSE(realized("Probe_configuration")) << c.mode;
    EXPECT_EQ(ptRawSpectre[0] != nullptr, c.panes) << c.mode;
    if (c.mode == 2) {
      EXPECT_EQ(trend_flag, 1);  // no ordered ring: the half-ring files are used
      for (int g = 0; g < 4; ++g) EXPECT_TRUE(blocked(ptProgressFilter[g])) << g;
    }
    PtDestroyWidget(window_);
  }
  nb_col_env = 0;
  val_time_current = 0;
}

// True when widget a lies in front of its sibling b.
bool inFrontOf(PtWidget_t* a, PtWidget_t* b) {
  for (PtWidget_t* w = PtWidgetChildFront(PtWidgetParent(a)); w; w = PtWidgetBrotherBehind(w)) {
    if (w == a) return true;
    if (w == b) return false;
  }
  return false;
}

TEST_F(WindowSetup, AnalogInputModuleTakesThePlaceOfEmboliDetection) {
  for (int module : {0, 1}) {
    file_mode = 1;
    mode_module_Q7 = module;
    open();
    PtWidget_t* detection = ApWidget("PtButtonStartDetection");
    PtWidget_t* analog = ApWidget("PtButtonAnalogIO");
    ASSERT_NE(detection, nullptr);
    ASSERT_NE(analog, nullptr);
    // The analog-input button covers the detection button only with its module.
    EXPECT_EQ(inFrontOf(analog, detection), module == 1) << module;
    // The module's information shown again blocks detection under it.
    PtSetResource(detection, Pt_ARG_FLAGS, 0L, Pt_BLOCKED);
    displayInfoModuleQ7();
    EXPECT_EQ(blocked(detection), module == 1) << module;
    if (fftStarted == 1) stopFFT();
    PtDestroyWidget(window_);
  }
  mode_module_Q7 = 0;
}

TEST_F(WindowSetup, ReducePowerReminderIsOneAlertWithItsMessageTexts) {
  file_mode = 1;
  open();
  ApDBase_t* db = ApOpenDBase("msgdbase");
  ASSERT_NE(db, nullptr);
  EXPECT_STREQ(ApGetTextRes(db, "PtLabelMsgBeCareful"), "Be careful !");
  EXPECT_STREQ(ApGetTextRes(db, "PtLabelMsgReducePower"), "Don't forget to reduce power during monitoring session...");
  ApCloseDBase(db);
  const uint64_t before = td::dialogs();
  td::answer("1");
  launchMsgReducePower();
  EXPECT_EQ(td::dialogs(), before + 1);
}

}  // namespace
