// tcdmonitor on the simulated board, driven as an operator drives it: the
// speed button and the time axis it labels, the sign button turning into
// Redo once the board is stopped, and the Redo of a stopped recording
// through its save question. Checked in the board's log and the labels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

class ControlsProgram : public monitor_test::ProgramChildTest {
 protected:
  ControlsProgram() : ProgramChildTest("tcd-controls-prog-") {}

  void writePreset(int config, const char* name) { monitor_test::writeDefaultPreset(root_, config, name); }
  void writeCards() { monitor_test::writeCards(root_); }
  void start(const std::string& scenario, const std::vector<std::string>& args, const std::string& driver) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver, scenario);
    ASSERT_GE(pid_, 0);
  }
  int waitExit(int ms) { return monitor_test::waitChildExit(pid_, ms); }
  int frames(int code) {
    const std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), code));
  }
};

// Seconds of a time label ("2,5s", "12s", "01:04").
double seconds(const std::string& text) {
  std::smatch m;
  if (std::regex_match(text, m, std::regex(R"((\d+),(\d)s)"))) return std::stoi(m[1]) + std::stoi(m[2]) / 10.0;
  if (std::regex_match(text, m, std::regex(R"((\d+)s)"))) return std::stoi(m[1]);
  if (std::regex_match(text, m, std::regex(R"((\d+):(\d+))"))) return std::stoi(m[1]) * 60 + std::stoi(m[2]);
  ADD_FAILURE() << "not a time label: " << text;
  return -1;
}

// The values the driver's "get" lines printed, in order.
std::vector<std::string> gets(const std::string& out, const std::string& widget) {
  std::vector<std::string> values;
  const std::string key = "driver: get " + widget + " text_string -> ok ";
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) values.push_back(line.substr(key.size()));
  return values;
}

constexpr int kStartFFT = 17;

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Rows of the large layout's spectrum (x 45..844, y 28..283 in the
// window) drawn in the velocity cursor's yellow over most of their width.
std::vector<int> cursorRows(const std::string& png) {
  guitest::Screen shot(png);
  std::vector<int> rows;
  if (!shot.ok()) {
    ADD_FAILURE() << "no screenshot " << png;
    return rows;
  }
  for (int y = 20; y < 300; ++y) {
    int yellow = 0;
    for (int x = 45; x < 845; ++x) yellow += shot.at(x, y) == 0xFFFF00;
    if (yellow > 600) rows.push_back(y);
  }
  return rows;
}

TEST_F(ControlsProgram, SpeedButtonScalesTheTimeAxisAndRedoStartsAgain) {
  writePreset(1, "OneGate");  // one gate in the large layout: nine axis labels 100 pixels apart
  std::string script =
      "wait widget monitoring realized 1 30000\n"
      "wait pulse 400 30000\n"
      "screenshot " + (root_ / "live.png").string() + "\n"
      "click PtButtonPedale1\n"
      "wait widget PtButtonSigne text_string Redo 30000\n"
      "screenshot " + (root_ / "frozen.png").string() + "\n"
      // The cursor line dragged 40 pixels up: 20 slider steps in the large layout.
      "drag PtLineSpeedValue_1 0 -40\n"
      "get PtSliderSpeedValue_1 gauge_value\n"
      "get PtTextSpeedValue_1 text_string\n"
      "screenshot " + (root_ / "dragged.png").string() + "\n";
  // Frozen: the axis at speeds 1, 2, 4, 8 and back to 1.
  for (int step = 0; step < 5; ++step) {
    script += "get PtLabelSpeed0_1 text_string\nget PtLabelSpeed2_1 text_string\nget PtLabelSpeed8_1 text_string\n";
    if (step < 4) script += "click PtButtonSpeed\n";
  }
  script += "click PtButtonSigne\nwait pulse 200 30000\nquit 0\n";
  // The first start is answered late, as a board held off on a loaded
  // machine answers: the program sends it once more, as the device does.
  start("gate all hr=72\nfault late_answer code=17 count=1\n", {"1", "OneGate"}, script);
  ASSERT_EQ(waitExit(90000), 0) << out();
  const std::string o = out();
  const std::vector<std::string> first = gets(o, "PtLabelSpeed0_1"), third = gets(o, "PtLabelSpeed2_1"),
                                 last = gets(o, "PtLabelSpeed8_1");
  ASSERT_EQ(first.size(), 5u) << o;
  ASSERT_EQ(third.size(), 5u);
  ASSERT_EQ(last.size(), 5u);
  const int speeds[5] = {1, 2, 4, 8, 1};
  for (int k = 0; k < 5; ++k) {
    // 200 pixel columns of speed n are 200 x n columns of 5 ms; the whole pane 800.
    EXPECT_NEAR(seconds(third[k]) - seconds(first[k]), speeds[k] * 1.0, 0.11) << "speed " << speeds[k];
    EXPECT_NEAR(seconds(last[k]) - seconds(first[k]), speeds[k] * 4.0, 1.01) << "speed " << speeds[k];
  }
  // The preset's start, then the Redo's new acquisition, each sent once
  // more for every acknowledge that did not come in time, and again by the
  // start watchdog when no column came for a second.
  EXPECT_EQ(frames(kStartFFT), 2 + occurrences(o, "CMD_START_FFT not found in status 1!!") +
                                   occurrences(o, "Sortie TimeOut CMD_START"))
      << o;
  EXPECT_GE(occurrences(o, "CMD_START_FFT not found in status 1!!"), 1) << o;
  // Live the velocity cursor is out of sight; frozen it lies across the
  // spectrum at the baseline (the cursor value the acquisition started with).
  EXPECT_TRUE(cursorRows((root_ / "live.png").string()).empty());
  const std::vector<int> rows = cursorRows((root_ / "frozen.png").string());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], 28 + 256 - 2 * 32);  // the 2 MHz probe's baseline 32, two pixels a step
  const std::vector<int> dragged = cursorRows((root_ / "dragged.png").string());
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_EQ(dragged[0], rows[0] - 40);
  EXPECT_NE(o.find("driver: get PtSliderSpeedValue_1 gauge_value -> ok 52"), std::string::npos) << o;
  // 20 steps above the baseline read a positive velocity.
  const std::vector<std::string> speedText = gets(o, "PtTextSpeedValue_1");
  ASSERT_EQ(speedText.size(), 1u);
  EXPECT_GT(std::stoi(speedText[0]), 0);
}

TEST_F(ControlsProgram, RedoOfAStoppedRecordingAsksToSaveAndYesStartsANewAcquisition) {
  writeCards();
  writePreset(1, "OneGate");
  start("", {"1", "OneGate"},
        "wait widget monitoring realized 1 30000\n"
        "wait pulse 200 30000\n"
        "expect PtButtonSigne text_string +/-\n"
        "click PtButtonStartMonitoring\n"
        "wait pulse 400 30000\n"
        "click PtButtonStopMonitoring\n"
        "wait widget PtButtonSigne text_string Redo 30000\n"
        "click PtButtonSigne\n"
        "wait widget Save_monitoring realized 1 30000\n"
        "expect Save_monitoring window_title Redo monitoring\n"
        "click PtButtonSaveMonitoringYes\n"
        "wait widget PtButtonSigne text_string +/- 60000\n"
        "wait pulse 200 30000\n"
        "quit 0\n");
  ASSERT_EQ(waitExit(120000), 0) << out();
  // The preset's start (recording starts on the running board), then the
  // new acquisition after the save; a starved machine may add the start
  // watchdog's own restarts.
  EXPECT_GE(frames(kStartFFT), 2) << out();
  bool archived = false;
  for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
    archived = archived || e.path().filename().string().rfind("monit", 0) == 0;
  EXPECT_TRUE(archived) << out();
}

// The probe dialog from a double click on the pane's probe label: 4 MHz
// chosen and confirmed reaches the board as the first unit's probe code.
TEST_F(ControlsProgram, ProbeDialogFromThePaneProgramsTheChosenProbe) {
  writePreset(1, "OneGate");
  start("", {"1", "OneGate"},
        "wait widget monitoring realized 1 30000\n"
        "wait pulse 200 30000\n"
        "dclick PtLabelSonde_1\n"
        "wait widget Sonde realized 1 30000\n"
        "select PtComboBoxProbeMenu 3\n"
        "click PtButtonOKMenuSonde\n"
        "wait pulse 200 30000\n"
        "get PtLabelSonde_1 text_string\n"
        "quit 0\n");
  ASSERT_EQ(waitExit(90000), 0) << out();
  const std::vector<std::string> label = gets(out(), "PtLabelSonde_1");
  ASSERT_EQ(label.size(), 1u) << out();
  EXPECT_EQ(label[0], "Probe 4MHz - g1");
  // Probe configuration frames of unit 0 (target 0), their codes in order.
  std::vector<unsigned> codes;
  for (const monitor_test::BoardFrame& f : monitor_test::boardFrameRecords(root_ / "board.log"))
    if (f.code == 32 && f.target == 0) codes.push_back(f.arg);
  ASSERT_GE(codes.size(), 2u) << out();
  EXPECT_EQ(codes.front(), 3u);  // the preset's 2 MHz probe
  EXPECT_TRUE(codes.back() == 4u || codes.back() == 5u) << codes.back();  // 4 MHz, pulsed or not
}

}  // namespace
