// The start-up configuration dialog on the simulated board: its list, OK
// with and without a choice, the double click, the TO parameters asked for
// a TO or suprasternal probe on any gate in use, Cancel leaving with the
// board handed back, and the start on a preset that holds a TO probe.
#include "monitor/config/probe_config.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/config/config_callbacks.h"
#include "monitor/config/init_config.h"
#include "monitor/controls/board_handback.h"
#include "monitor/state/event_list.h"
#include "monitor/recording/fft_control.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/board_attach.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/startup/command_line.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/live_board.h"
#include "monitor/state/trend_slots.h"
#include "monitor/tests/saved_globals.h"
#include "platform/devroot.h"
#include "platform/gui/gui_driver.h"
#include "platform/kernel/channel.h"
#include "sim/install.h"

namespace {

namespace fs = std::filesystem;

// Board frames that leave the board neutral for tcdhome.
const std::vector<uint32_t> kNeutral = {18, 32, 49, 49, 32, 49, 49, 24, 22, 22};
constexpr uint32_t kStartDoppler = 17;

void loadDialogResources() {
  static const bool loaded = [] {
    monitor_test::initHeadlessGui();
    registerConfigCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/probe_configuration.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/config_dialogs.json");
    return true;
  }();
  (void)loaded;
}

using monitor_test::LiveBoard;

class ProbeConfigDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tcd-probe-config-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/listConfig");
    loadDialogResources();
    board_ = std::make_unique<LiveBoard>(root_);
    ASSERT_TRUE(board_->attached());
    resetConfigOndix();
    saved_.keep(file_mode, modeReadOnly, name_config, num_config, num_spectre_actif, fftStarted, flag_monitoring);
    file_mode = 0;
    modeReadOnly = 0;
    name_config[0] = '\0';
    fftStarted = 0;  // the dialog starts the acquisition, not a test before
    flag_monitoring = 0;
    transfertDefaultDopp();
    loadDefaultParameters(1);
    window_ = monitor_test::openTestMonitoringWindow();
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (fftStarted == 1) stopFFT();
    for (const char* module : {"Probe_configuration", "Patient_TO", "Save_config"})
      if (PtWidget_t* w = ApWidget(module)) PtDestroyWidget(w);
    PtUnblockWindows(list_blocked_init);
    list_blocked_init = nullptr;
    if (window_) PtDestroyWidget(window_);
    board_.reset();
    transfertDefaultDopp();  // the defaults a test changed
    resetConfigOndix();
    saved_.restore();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  PtWidget_t* openDialog() { return ApCreateModule("Probe_configuration", window_, nullptr); }
  static std::vector<std::string> listItems() {
    std::vector<std::string> items;
    PtWidget_t* list = ApWidget("PtListProbeConfig");
    for (int i = 1; i <= PtListItemCount(list); ++i) items.push_back(PtListItemText(list, i));
    return items;
  }
  static bool realized(const char* module) {
    PtWidget_t* w = ApWidget(module);
    return w && PtWidgetIsRealized(w);
  }

  fs::path root_;
  std::unique_ptr<LiveBoard> board_;
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

TEST_F(ProbeConfigDialog, ListsTheDevicesConfigurationsAndBlocksTheWindow) {
  std::strcpy(type_ondix, "2TC");
  ASSERT_NE(openDialog(), nullptr);
  // Only what the device offers, without blank rows between.
  EXPECT_EQ(listItems(), (std::vector<std::string>{"TC monolateral - monogate", "TC bilateral - monogate",
                                                   "TC monolateral - multigate", "TC bilateral - multigate"}));
  EXPECT_EQ(num_config, 8);
  EXPECT_EQ(PtListSelectedPos(ApWidget("PtListProbeConfig")), 4);
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(td::get("PtLabelSelectProbe", "text_string"), "Please select a probe configuration :");
  // A picture for the report, with a configuration chosen.
  const std::string png = std::string(TCD_BINARY_DIR) + "/probe_configuration_dialog.png";
  ASSERT_TRUE(td::select("PtListProbeConfig", 2));
  EXPECT_EQ(num_config, 3);
  ASSERT_TRUE(td::saveScreen(png));
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(shot);
  PtDestroyWidget(ApWidget("Probe_configuration"));

  // Opening it reads the options file again: a single-probe device.
  std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType ondix = TCD\n";
  ASSERT_NE(openDialog(), nullptr);
  EXPECT_EQ(listItems(), (std::vector<std::string>{"TC monolateral - monogate", "TC monolateral - multigate"}));
  EXPECT_EQ(num_config, 1);
  EXPECT_EQ(PtListSelectedPos(ApWidget("PtListProbeConfig")), 1);
  ASSERT_TRUE(td::select("PtListProbeConfig", 2));
  EXPECT_EQ(num_config, 4);

}

TEST_F(ProbeConfigDialog, OkWithoutAChoiceKeepsTheDialogOpen) {
  ASSERT_NE(openDialog(), nullptr);
  const size_t mark = board_->mark();
  ASSERT_TRUE(td::click("PtButtonOkConfig"));
  EXPECT_TRUE(realized("Probe_configuration"));
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(fftStarted.load(), 0);
  EXPECT_TRUE(board_->framesFrom(mark).empty());
}

TEST_F(ProbeConfigDialog, OkSetsTheChosenConfigurationUpAndStartsAcquisition) {
  // What the previous monitoring left behind.
  num_spectre_actif = 2;
  trend_index = 3;
  TrendIndexList[1].inUse = 1;
  TrendIndexList[1].entry = 2;
  std::strcpy(TrendIndexList[1].name, "PI");
  current_color[0] = 0x123456;
  flag_alarm = 1;
  flag_embole = 1;
  tab_event[0] = createNewEvent();
  nb_event = 1;

  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(td::select("PtListProbeConfig", 2));
  EXPECT_STREQ(name_config, "TC bilateral - monogate");
  const size_t mark = board_->mark();
  ASSERT_TRUE(td::click("PtButtonOkConfig"));

  EXPECT_FALSE(realized("Probe_configuration"));
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(list_blocked_init, nullptr);
  EXPECT_EQ(num_config, 3);
  EXPECT_EQ(nb_spectre_aff, 2);
  EXPECT_NE(pCurrentDopp[2]->probeType, 0);  // the second probe's gate
  EXPECT_EQ(num_spectre_actif, 0);
  EXPECT_EQ(trend_index, 0);
  for (int k = 0; k < kNbTrendSlots; ++k) {
    EXPECT_EQ(TrendIndexList[k].inUse, 0) << k;
    EXPECT_EQ(TrendIndexList[k].entry, 32) << k;
    EXPECT_STREQ(TrendIndexList[k].name, " ") << k;
    EXPECT_EQ(current_color[k], trend_color[k]) << k;
  }
  EXPECT_EQ(flag_alarm, 0);
  EXPECT_EQ(flag_embole, 0);
  EXPECT_EQ(nb_event, 0);
  EXPECT_EQ(fftStarted.load(), 1);
  const std::vector<uint32_t> frames = board_->framesFrom(mark);
  EXPECT_NE(std::find(frames.begin(), frames.end(), kStartDoppler), frames.end());
}

TEST_F(ProbeConfigDialog, DoubleClickInTheListDoesWhatOkDoes) {
  ASSERT_NE(openDialog(), nullptr);
  PtWidget_t* list = ApWidget("PtListProbeConfig");
  // The second click of a double click on "TC monolateral - multigate".
  ASSERT_EQ(PtListChooseItem(list, 3, 2), 0);
  EXPECT_FALSE(realized("Probe_configuration"));
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(num_config, 4);
  EXPECT_EQ(fftStarted.load(), 1);
}

// Rows and configuration numbers, for the full list and the single-probe one.
TEST(ProbeConfigRows, RowsSkipTheConfigurationsNotOffered) {
  flag_16M = 0;
  list_config = getListConfig("2TC");
  EXPECT_EQ(configListPosition(1), 1);
  EXPECT_EQ(configListPosition(2), 0);
  EXPECT_EQ(configListPosition(3), 2);
  EXPECT_EQ(configListPosition(8), 4);
  EXPECT_EQ(configListPosition(9), 0);
  EXPECT_EQ(configAtListPosition(2), 3);
  EXPECT_EQ(configAtListPosition(4), 8);
  EXPECT_EQ(configAtListPosition(5), 0);
  EXPECT_EQ(configAtListPosition(0), 0);
  list_config = getListConfig("TCD");
  EXPECT_EQ(configListPosition(4), 2);
  EXPECT_EQ(configAtListPosition(2), 4);
}

// Which configurations ask the TO parameters: every gate with a probe
// counts, whether its pane is among the first nb_spectre_aff or not.
TEST_F(ProbeConfigDialog, TOOrSuprasternalProbeOnAnyGateInUse) {
  struct Case {
    int config, gate, probeType;
    bool asks;
  } cases[] = {
      {1, -1, 0, false},  // a configuration as it comes
      {8, -1, 0, false},
      {3, 2, 11, true},   // gate 2 of the bilateral monogate: shown in the second pane
      {3, 2, 15, true},
      {3, 0, 11, true},
      {8, 3, 15, true},   // the last gate of four
      {7, 3, 11, true},
      {1, 0, 15, true},
      {3, 2, 6, false},   // another probe
      {3, 1, 0, false},   // an unused gate
  };
  for (const Case& c : cases) {
    loadDefaultParameters(c.config);
    getModeConfig(c.config);
    if (c.gate >= 0) pCurrentDopp[c.gate]->probeType = uint8_t(c.probeType);
    EXPECT_EQ(needParamTO(), c.asks) << "config " << c.config << " gate " << c.gate << " type " << c.probeType;
  }
}

TEST_F(ProbeConfigDialog, TOProbeOnGateTwoOfConfigurationThreeAsksTheTOParameters) {
  // The device's bilateral set-up holds a TO probe on its second unit.
  DefaultPen2M2g1.probeType = 11;
  ASSERT_NE(openDialog(), nullptr);
  ASSERT_TRUE(td::select("PtListProbeConfig", 2));  // "TC bilateral - monogate"
  ASSERT_TRUE(td::click("PtButtonOkConfig"));
  EXPECT_FALSE(realized("Probe_configuration"));
  ASSERT_EQ(pCurrentDopp[2]->probeType, 11);
  EXPECT_EQ(nb_spectre_aff, 2);  // shown gates 0 and 2
  EXPECT_TRUE(realized("Patient_TO"));
  EXPECT_EQ(fftStarted.load(), 0);  // the TO dialog starts it
}

// The start on a preset (mode 1): the preset's gates decide.
TEST_F(ProbeConfigDialog, PresetWithATOProbeOnGateTwoAsksTheTOParameters) {
  struct Case {
    const char* name;
    int toGate;
    bool asks;
  } cases[] = {{"bilateral TO", 2, true}, {"bilateral", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    num_config = 3;
    loadDefaultParameters(3);
    getModeConfig(3);
    if (c.toGate >= 0) pCurrentDopp[c.toGate]->probeType = 11;
    ASSERT_EQ(saveConfigurationPreset(c.name), 0);
    // The start-up loads a preset into the four working records.
    initCurrentDopp();
    pCurrentDopp[0] = &CurrentPenTemp1g1;
    pCurrentDopp[1] = &CurrentPenTemp1g2;
    pCurrentDopp[2] = &CurrentPenTemp2g1;
    pCurrentDopp[3] = &CurrentPenTemp2g2;
    StartCommand start;
    start.kind = StartKind::Preset;
    start.mode = 1;
    start.name = c.name;
    ASSERT_EQ(applyCommandLine(start), 0);
    ASSERT_EQ(file_mode, 1);
    EXPECT_EQ(num_config, 3);
    EXPECT_EQ(needParamTO(), c.asks);
    launchConfigAcquisition();
    EXPECT_EQ(realized("Patient_TO"), c.asks);
    EXPECT_EQ(fftStarted.load(), c.asks ? 0 : 1);
    if (fftStarted == 1) stopFFT();
    if (PtWidget_t* w = ApWidget("Patient_TO")) PtDestroyWidget(w);
  }
}

// Cancel: the board goes back to its neutral state and the program ends
// with status 0. Run in a child process of its own.
TEST(ProbeConfigCancel, HandsTheBoardBackAndExitsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* given = getenv("TCD_TEST_CANCEL_ROOT");
  const fs::path root = given ? fs::path(given)
                              : fs::temp_directory_path() / ("tcd-probe-cancel-" + std::to_string(getpid()));
  if (!given) {
    fs::remove_all(root);
    fs::create_directories(root);
    setenv("TCD_TEST_CANCEL_ROOT", root.c_str(), 1);
  }
  const fs::path log = root / "board.log";
  EXPECT_EXIT(
      {
        setenv("TCD_BOARD_LOG", log.c_str(), 1);
        loadDialogResources();
        LiveBoard board(root);
        if (!board.attached()) std::exit(3);
        transfertDefaultDopp();
        loadDefaultParameters(8);
        file_mode = 0;
        modeReadOnly = 0;
        PtWidget_t* window = monitor_test::openTestMonitoringWindow();
        if (!ApCreateModule("Probe_configuration", window, nullptr)) std::exit(4);
        td::select("PtListProbeConfig", 1);
        td::click("PtButtonCancelConfig");
        std::exit(5);  // Cancel did not end the program
      },
      ::testing::ExitedWithCode(0), "");
  // The child's frames: the last ones leave the board neutral.
  std::ifstream in(log);
  std::vector<uint32_t> frames;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string source, pid, time, kind;
    unsigned target = 0, code = 0;
    f >> source >> pid >> time >> kind >> std::hex >> target >> code;
    if (kind == "frame") frames.push_back(code);
  }
  ASSERT_GE(frames.size(), kNeutral.size());
  EXPECT_EQ(std::vector<uint32_t>(frames.end() - long(kNeutral.size()), frames.end()), kNeutral);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), kStartDoppler), 0);  // never started
  unsetenv("TCD_TEST_CANCEL_ROOT");
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
