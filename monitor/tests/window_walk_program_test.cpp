// tcdmonitor on the simulated board, walked as a clinician walks it with
// mouse and keyboard: the M-mode depth scale over the emboli module, the time
// axis past a minute, the Wave Recorder beside the event counter, an event's
// caption, and a vessel name typed with symbols and accents into a saved
// configuration. Checked on screenshots, labels and the saved file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/trend_slots.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/photon.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

class WindowWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-walk-prog-");
    monitor_test::writeCards(root_);
    fs::create_directories(root_ / "home/config/translation");
    fs::copy_file(TCD_SOURCE_DIR "/resources/demo-root/home/config/translation/vessel_list.en",
                  root_ / "home/config/translation/vessel_list.en");
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Preset "Walk": configuration 4 (a 2 MHz pulsed pair on unit 0), the
  // emboli module shown, detection on or off.
  void writePreset(int embole) {
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    const int keptEmbole = flag_embole;
    transfertDefaultDopp();
    num_config = 4;
    loadDefaultParameters(num_config);
    flag_embole = embole;
    // The four trend slots in use, so that the trend legend names them.
    TrendIndex keptSlots[kNbTrendSlots];
    std::copy(TrendIndexList, TrendIndexList + kNbTrendSlots, keptSlots);
    for (int k = 0; k < kNbTrendSlots; ++k) {
      TrendIndexList[k] = TrendIndex{};
      TrendIndexList[k].inUse = 1;
      TrendIndexList[k].entry = k;
      TrendIndexList[k].direction = 1;
      std::snprintf(TrendIndexList[k].name, sizeof TrendIndexList[k].name, "Index %d", k);
      TrendIndexList[k].scaleMax = 200;
    }
    const int saved = saveConfigurationPreset("Walk");
    std::copy(keptSlots, keptSlots + kNbTrendSlots, TrendIndexList);
    ASSERT_EQ(saved, 0);
    flag_embole = keptEmbole;
    unsetenv("TCD_ROOT");
  }
  int run(const std::string& driver, const std::string& scenario, int timeout_ms = 150000) {
    pid_ = monitor_test::startMonitorWithPreset(root_, "Walk", scenario, driver);
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  // The values a driver "get" line printed, in order.
  std::vector<std::string> gets(const std::string& widget, const std::string& resource) {
    const std::string key = "driver: get " + widget + " " + resource + " -> ok ";
    std::istringstream in(out());
    std::vector<std::string> values;
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(key);
      if (at != std::string::npos) values.push_back(line.substr(at + key.size()));
    }
    return values;
  }
  std::string got(const std::string& widget, const std::string& resource) {
    const std::vector<std::string> v = gets(widget, resource);
    return v.empty() ? "" : v.back();
  }
  static std::vector<int> numbers(const std::string& csv) {
    std::vector<int> v;
    std::istringstream in(csv);
    for (std::string n; std::getline(in, n, ',');) v.push_back(std::atoi(n.c_str()));
    return v;
  }
  std::string shot(const std::string& name) { return (root_ / (name + ".png")).string(); }

  fs::path root_;
  pid_t pid_ = -1;
};

// M-mode shares the module's place: its depth scale with the gate's slider
// and rectangle lies where the emboli histogram is, in front of it, and the
// rectangle follows a drag.
TEST_F(WindowWalk, ModeMDepthScaleLiesOverTheModuleAndItsRectangleIsDragged) {
  writePreset(1);
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                "get PtPaneHisto fill_color\n"
                "click PtButtonModeM\n"
                "wait widget PtButtonModeM text_string Trend 30000\n"
                "wait pulse 100 30000\n"
                "screenshot " + shot("modem") + "\n"
                "get PtRectDepthModeM area\n"
                "drag PtRectDepthModeM 0 40\n"
                "wait pulse 50 30000\n"
                "get PtRectDepthModeM area\n"
                "quit 0\n",
                "gate all hr=72\n"),
            0)
      << out();
  const std::string fill = got("PtPaneHisto", "fill_color");
  ASSERT_EQ(fill.size(), 7u) << out();
  const uint32_t histo = uint32_t(std::strtoul(fill.c_str() + 1, nullptr, 16));
  // The depth scale (x 878 on) and the image's right end show no histogram:
  // its colour there is only the active gate's slider and rectangle.
  guitest::Screen s(shot("modem"));
  ASSERT_TRUE(s.ok());
  int covered = 0, all = 0;
  for (int y = 440; y < 670; y += 2)
    for (int x = 740; x < 1020; x += 2, ++all) covered += s.at(x, y) == histo;
  EXPECT_LT(covered, all / 10) << covered << " of " << all << " pixels in the histogram's colour";
  const std::vector<std::string> rect = gets("PtRectDepthModeM", "area");
  ASSERT_EQ(rect.size(), 2u) << out();
  EXPECT_NE(numbers(rect[0])[1], numbers(rect[1])[1]) << "the rectangle stayed at " << rect[0];
}

// Past a minute, in set-up and recording alike, the axis under the spectra
// reads the acquisition's time, each label its own text with its tenths,
// every label within its axis.
TEST_F(WindowWalk, TimeAxisPastAMinuteReadsTheTimeWithTenths) {
  writePreset(0);
  std::string labels;
  for (int i = 0; i < 9; ++i) labels += "get PtLabelSpeed" + std::to_string(i) + "_2 text_string\n";
  std::string areas;
  for (int i = 0; i < 9; ++i) areas += "get PtLabelSpeed" + std::to_string(i) + "_2 area\n";
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait widget PtLabelTrendTime text_string 01:10 120000\n"
                "wait pulse 1000 60000\n" +
                    labels +
                    "click PtButtonStartMonitoring\n"
                    "wait widget PtLabelTrendTime text_string 01:10 120000\n"
                    "wait pulse 1000 60000\n" +
                    labels + areas +
                    "get PtGroupGridSpeed_2 area\n"
                    "screenshot " + shot("axis") + "\n"
                    "quit 0\n",
                "mode fast\ngate all hr=72\n"),
            0)
      << out();
  for (int i = 0; i < 9; ++i) {
    const std::vector<std::string> v = gets("PtLabelSpeed" + std::to_string(i) + "_2", "text_string");
    ASSERT_EQ(v.size(), 2u) << out();
    for (const std::string& text : v) EXPECT_NE(text.find(':'), std::string::npos) << "label " << i << ": " << text;
  }
  for (int run = 0; run < 2; ++run) {
    std::set<std::string> seen;
    for (int i = 0; i < 9; ++i) seen.insert(gets("PtLabelSpeed" + std::to_string(i) + "_2", "text_string")[run]);
    EXPECT_EQ(seen.size(), 9u) << "labels repeat (" << (run ? "recording" : "set-up") << ")";
  }
  // The trend legend under the trends (each slot's name in its curve's hue)
  // reads at 4.5:1 on the trend pane.
  guitest::Screen shotAxis(shot("axis"));
  ASSERT_TRUE(shotAxis.ok());
  for (int slot = 0; slot < 4; ++slot) {
    const uint32_t pane = shotAxis.at(27 + 55 * slot, 432 + 226);
    double best = 1;
    for (int y = 432 + 226; y < 432 + 240; ++y)
      for (int x = 27 + 55 * slot; x < 27 + 55 * slot + 54; ++x)
        best = std::max(best, guitest::contrastRatio(shotAxis.at(x, y), pane));
    EXPECT_GE(best, 4.5) << "legend of slot " << slot;
  }
  // At speed 1 labels lie half a second apart: every other one has a tenth.
  EXPECT_NE(gets("PtLabelSpeed1_2", "text_string")[1].find(','), std::string::npos);
  const std::vector<int> axis = numbers(got("PtGroupGridSpeed_2", "area"));
  ASSERT_EQ(axis.size(), 4u);
  for (int i = 0; i < 9; ++i) {
    const std::vector<int> a = numbers(got("PtLabelSpeed" + std::to_string(i) + "_2", "area"));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_GE(a[0], 0) << i;
    EXPECT_LE(a[0] + a[2], axis[2]) << "label " << i << " cut at the axis' end";
    // Wide enough for its text.
    PhRect_t ext{};
    const std::string text = gets("PtLabelSpeed" + std::to_string(i) + "_2", "text_string")[1];
    monitor_test::initHeadlessGui();
    PfExtentText(&ext, nullptr, "helv9", text.c_str(), 0);
    EXPECT_GE(a[2], ext.lr.x - ext.ul.x + 1) << text;
  }
}

// A recording shorter than the ring, stopped, then saved: the current time
// reads the recording's own time, as the time axis's first label does, and
// below the recording's length; the recording's start reads 0s.
TEST_F(WindowWalk, AShortRecordingStoppedAndSavedReadsItsOwnTime) {
  writePreset(0);
  const std::string labels =
      "get PtLabelCurrentTime text_string\n"
      "get PtLabelSpeed0_2 text_string\n"
      "get PtLabelTrendTime text_string\n";
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                "click PtButtonStartMonitoring\n"
                "wait widget PtLabelTrendTime text_string 12s 120000\n"
                "click PtButtonStopMonitoring\n"
                "wait widget PtButtonSigne text_string Redo 30000\n" +
                    labels +
                    "click PtButtonMarqueurEvt\n"
                    "wait widget Save_monitoring realized 1 30000\n"
                    "click PtButtonSaveMonitoringYes\n"
                    "wait widget PtButtonMarqueurEvt blocked 1 60000\n" +
                    labels + "key Home ctrl\n" + labels + "quit 0\n",
                "mode fast\n"),
            0)
      << out();
  // "12,3s" -> 12.3
  auto seconds = [](std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    return std::atof(t.c_str());
  };
  const std::vector<std::string> current = gets("PtLabelCurrentTime", "text_string");
  const std::vector<std::string> axis = gets("PtLabelSpeed0_2", "text_string");
  const std::vector<std::string> length = gets("PtLabelTrendTime", "text_string");
  ASSERT_EQ(current.size(), 3u) << out();
  ASSERT_EQ(axis.size(), 3u) << out();
  ASSERT_EQ(length.size(), 3u) << out();
  for (size_t i = 0; i < 3; ++i) {
    // Each label rounds to its own tenth: one tenth apart is the same time.
    EXPECT_NEAR(seconds(current[i]), seconds(axis[i]), 0.1 + 1e-9) << current[i] << " / " << axis[i];
    EXPECT_LT(seconds(current[i]), seconds(length[i])) << current[i] << " / " << length[i];
    EXPECT_GE(seconds(length[i]), 12) << length[i];
  }
  EXPECT_EQ(current[2], "0s");
}

// Frozen after a recording with emboli: the Wave Recorder leaves the event
// counter, the event's caption and the Menu button in sight, and the
// caption of an embolus holds in its label.
TEST_F(WindowWalk, WaveRecorderLeavesTheEventRowAndTheCaptionHolds) {
  writePreset(1);
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                "click PtButtonStartMonitoring\n"
                "wait widget PtLabelTrendTime text_string 12s 120000\n"
                "click PtButtonStartMonitoring\n"
                "wait widget PtButtonWaveRecorder blocked 0 30000\n"
                "click PtButtonPrevious\n"
                "get PtLabelNameEvent text_string\n"
                "get PtLabelNameEvent area\n"
                "get PtLabelNameEvent text_font\n"
                "screenshot " + shot("frozen") + "\n"
                "click PtButtonWaveRecorder\n"
                "wait widget PtButtonStartSoundTrack realized 1 30000\n"
                "screenshot " + shot("recorder") + "\n"
                "quit 0\n",
                "mode fast\ngate all hr=72\nembolus at_ms=3000 gate=0 energy_db=20 duration_ms=40 linked=1 lag_ms=10\n"
                "embolus at_ms=7000 gate=0 energy_db=20 duration_ms=40 linked=1 lag_ms=10\n"),
            0)
      << out();
  guitest::Screen before(shot("frozen")), after(shot("recorder"));
  ASSERT_TRUE(before.ok() && after.ok());
  // The event row from the state label to the Menu button, unchanged.
  int changed = 0;
  for (int y = 714; y < 744; ++y)
    for (int x = 4; x < 556; ++x) changed += before.at(x, y) != after.at(x, y);
  EXPECT_EQ(changed, 0);
  const std::string caption = got("PtLabelNameEvent", "text_string");
  ASSERT_NE(caption.find("Embole"), std::string::npos) << out();
  // The widest caption of an embolus fits the label, not only this one.
  const std::vector<int> area = numbers(got("PtLabelNameEvent", "area"));
  ASSERT_EQ(area.size(), 4u);
  monitor_test::initHeadlessGui();
  for (const std::string& text : {caption, std::string("Evt 999: *Artefact R (99 dB)")}) {
    PhRect_t ext{};
    PfExtentText(&ext, nullptr, got("PtLabelNameEvent", "text_font").c_str(), text.c_str(), 0);
    EXPECT_LE(ext.lr.x - ext.ul.x + 1, area[2]) << text;
  }
}

// A vessel name typed with a colon, brackets and an accent reaches the
// configuration saved from the menu as typed (UTF-8).
TEST_F(WindowWalk, TypedVesselNameReachesTheSavedConfiguration) {
  writePreset(0);
  const std::string menu = "click PtMenuButtonDialog\n";
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 50 30000\n" +
                    menu + "click PtLabelMenuDialogVessel\n"
                    "wait widget PtButtonEditOk realized 1 30000\n"
                    "set EditVaisseau text_string \n"
                    "click EditVaisseau\n"
                    "type ACM: (droite) \xC3\xA9t\xC3\xA9\n"
                    "get EditVaisseau text_string\n"
                    "click PtButtonEditOk\n"
                    "wait widget monitoring blocked 0 30000\n" +
                    menu + "click PtLabelMenuDialogSaveConfiguration\n"
                    "wait widget PtTextNameConfig realized 1 30000\n"
                    "set PtTextNameConfig text_string \n"
                    "click PtTextNameConfig\n"
                    "type Typed\n"
                    "click PtButtonOKSaveConfig\n"
                    "wait widget monitoring blocked 0 30000\n"
                    "quit 0\n",
                "gate all hr=72\n"),
            0)
      << out();
  EXPECT_EQ(got("EditVaisseau", "text_string"), "ACM: (droite) \xC3\xA9t\xC3\xA9") << out();
  const std::string bytes = monitor_test::readFile(root_ / "home/listConfig/Typed");
  ASSERT_FALSE(bytes.empty()) << out();
  EXPECT_NE(bytes.find("ACM: (droite) \xC3\xA9t\xC3\xA9"), std::string::npos);
}

}  // namespace
