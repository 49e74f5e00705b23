// tcdmonitor on the simulated board, driven as a clinician drives it: the
// alarm group arms and disarms the alarms of a live recording and its lines
// show it; the volume dialog lets the spectra sweep on under it and closes
// when its slider is let go; the pop-up menu greys what cannot act while
// recording. Checked on screenshots, the board's log and the widgets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kVolume = 23;

class WindowControlsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = monitor_test::freshRoot("tcd-window-controls-");
    monitor_test::writeCards(root_);
    // The keyboard controller drives the loudspeaker: the volume button is offered.
    std::ofstream(root_ / "home/configOndix.cfg") << "[Ondix]\nType doppler = 1\nType ondix = 2TC\nMode pSoc = 1\n";
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    const monitor_test::FreshPresetState fresh;
    transfertDefaultDopp();
    num_config = 1;  // one gate in the large layout
    loadDefaultParameters(num_config);
    const int saved = saveConfigurationPreset("OneGate");
    unsetenv("TCD_ROOT");
    ASSERT_EQ(saved, 0);
  }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  int run(const std::string& driver, int timeout_ms = 120000) {
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "OneGate"}, driver, "gate all hr=72\n");
    return monitor_test::waitChildExit(pid_, timeout_ms);
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  std::string shot(const std::string& name) { return (root_ / (name + ".png")).string(); }
  // The values the driver's "get" lines printed for a widget's resource, in order.
  std::vector<std::string> gets(const std::string& widget, const std::string& resource) {
    std::vector<std::string> values;
    const std::string key = "driver: get " + widget + " " + resource + " -> ok ";
    std::istringstream in(out());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) values.push_back(line.substr(key.size()));
    return values;
  }
  // Arguments of the board's volume frames, in order.
  std::vector<unsigned> volumes() {
    std::vector<unsigned> v;
    for (const monitor_test::BoardFrame& f : monitor_test::boardFrameRecords(root_ / "board.log"))
      if (f.code == kVolume) v.push_back(f.arg);
    return v;
  }

  // Copies of the screenshots where TCD_KEEP_SCREENSHOTS names a folder.
  void keepShots(const std::vector<std::string>& names) {
    const char* keep = getenv("TCD_KEEP_SCREENSHOTS");
    if (!keep) return;
    for (const std::string& n : names)
      fs::copy_file(shot(n), fs::path(keep) / ("tcdmonitor_controls_" + n + ".png"),
                    fs::copy_options::overwrite_existing);
  }

  fs::path root_;
  pid_t pid_ = -1;
};

// Pure black pixels of the alarm group (trend pane at (0, 432), the group
// at (490, 1), 80 x 19): its crossing lines, the label being dark grey.
int alarmLinePixels(const std::string& png) {
  guitest::Screen s(png);
  if (!s.ok()) return -1;
  int black = 0;
  for (int y = 433; y < 433 + 19; ++y)
    for (int x = 490; x < 490 + 80; ++x) black += s.at(x, y) == 0x000000;
  return black;
}

TEST_F(WindowControlsProgram, AlarmGroupArmsTheAlarmsOfALiveRecordingAndItsLinesShowIt) {
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                // Not recording: a click changes nothing.
                "click PtGroupAlarm\n"
                "get PtLineAlarm0 color\n"
                "click PtButtonStartMonitoring\n"
                "wait pulse 100 30000\n"
                "screenshot " + shot("off") + "\n"
                "click PtGroupAlarm\n"
                "get PtLineAlarm0 color\n"
                "get PtLineAlarm1 color\n"
                "screenshot " + shot("on") + "\n"
                "click PtGroupAlarm\n"
                "get PtLineAlarm0 color\n"
                "click PtGroupAlarm\n"
                // Frozen: the alarms stay as they were.
                "click PtButtonStopMonitoring\n"
                "wait widget PtButtonSigne text_string Redo 30000\n"
                "click PtGroupAlarm\n"
                "get PtLineAlarm0 color\n"
                "quit 0\n"),
            0)
      << out();
  const std::vector<std::string> line0 = gets("PtLineAlarm0", "color");
  ASSERT_EQ(line0.size(), 4u) << out();
  EXPECT_EQ(line0[0], "#000000");      // not recording: off
  EXPECT_EQ(line0[1], "transparent");  // armed
  EXPECT_EQ(line0[2], "#000000");      // disarmed again
  EXPECT_EQ(line0[3], "transparent");  // armed, and a click while frozen kept it
  EXPECT_EQ(gets("PtLineAlarm1", "color"), std::vector<std::string>{"transparent"});
  // Disarmed, the two lines cross the group; armed, nothing of them is drawn.
  EXPECT_GT(alarmLinePixels(shot("off")), 150);
  EXPECT_EQ(alarmLinePixels(shot("on")), 0);
  keepShots({"off", "on"});
}

// Pixels of the one-gate layout's spectrum (x 45..844, y 28..283) that
// differ between two screenshots.
int changedSpectrumPixels(const std::string& a, const std::string& b) {
  guitest::Screen s(a), t(b);
  if (!s.ok() || !t.ok()) return -1;
  int changed = 0;
  for (int y = 28; y < 284; ++y)
    for (int x = 45; x < 845; ++x) changed += s.at(x, y) != t.at(x, y);
  return changed;
}

TEST_F(WindowControlsProgram, VolumeDialogLetsTheSpectraSweepAndClosesWhenItsSliderIsLetGo) {
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 200 30000\n"
                "click PtButtonVolume\n"
                "wait widget dialog_sound realized 1 30000\n"
                "expect monitoring blocked 1\n"
                "screenshot " + shot("open1") + "\n"
                "wait pulse 200 30000\n"
                "screenshot " + shot("open2") + "\n"
                // Pressed and let go in the middle of the slider: half the range.
                "click PtSliderSoundValue\n"
                "wait widget monitoring blocked 0 30000\n"
                "wait pulse 20 30000\n"
                "quit 0\n"),
            0)
      << out();
  EXPECT_GT(changedSpectrumPixels(shot("open1"), shot("open2")), 2000);
  const std::vector<unsigned> v = volumes();
  ASSERT_FALSE(v.empty()) << out();
  EXPECT_EQ(v.back(), 8u);
  keepShots({"open1", "open2"});
}

// While recording live, the menu's probe and display items are greyed and
// choosing them opens nothing; frozen, they act again.
TEST_F(WindowControlsProgram, MenuGreysTheProbeAndDisplayItemsWhileRecordingLive) {
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                "click PtButtonStartMonitoring\n"
                "wait pulse 100 30000\n"
                "click PtMenuButtonDialog\n"
                "wait widget PtLabelMenuDialogSonde realized 1 30000\n"
                "expect PtLabelMenuDialogSonde blocked 1\n"
                "expect PtLabelMenuDialogSpectrum blocked 1\n"
                "expect PtLabelMenuDialogVessel blocked 0\n"
                "screenshot " + shot("menu") + "\n"
                "click PtButtonStopMonitoring\n"
                "wait widget PtButtonSigne text_string Redo 30000\n"
                "click PtMenuButtonDialog\n"
                "wait widget PtLabelMenuDialogSpectrum realized 1 30000\n"
                "expect PtLabelMenuDialogSonde blocked 0\n"
                "click PtLabelMenuDialogSpectrum\n"
                "wait widget PtButtonOKParamAff realized 1 30000\n"
                "click PtButtonOKParamAff\n"
                "wait widget monitoring blocked 0 30000\n"
                "quit 0\n"),
            0)
      << out();
  keepShots({"menu"});
}

// The patient card from the preview: a new patient accepted, then a second
// edit cancelled. The card stays as the accepted edit left it, on the page
// and in the patient file, not as the program started.
TEST_F(WindowControlsProgram, CancelledPatientCardKeepsTheCardAsTheEditFoundIt) {
  // The program starts with an empty card; the card program's stand-in
  // makes a new patient, and is cancelled from its second run on.
  std::filesystem::remove(root_ / "home/config/patient.cfg");
  const fs::path card = root_ / "home/fiche_patient";
  std::ofstream(card) << "#!/bin/sh\n"
                         "n=$(cat \"$TCD_ROOT/card_runs\" 2>/dev/null || echo 0)\n"
                         "echo $((n + 1)) > \"$TCD_ROOT/card_runs\"\n"
                         "if [ \"$n\" -ge 1 ]; then TCD_CARD_CANCEL=1; export TCD_CARD_CANCEL; fi\n"
                         "exec '" TCD_BINARY_DIR "/bin/fiche_patient' \"$@\"\n";
  fs::permissions(card, fs::perms::owner_all);
  ASSERT_EQ(run("wait widget monitoring realized 1 30000\n"
                "wait pulse 100 30000\n"
                "click PtButtonPedale1\n"
                "wait widget PtButtonSigne text_string Redo 30000\n"
                "click PtButtonPedale1\n"
                "wait widget presentation realized 1 30000\n"
                "click PtButtonPatientPres\n"
                "wait widget presentation blocked 0 30000\n"
                "get PtLabelNamePatientPres text_string\n"
                "click PtButtonPatientPres\n"
                "wait widget presentation blocked 0 30000\n"
                "get PtLabelNamePatientPres text_string\n"
                "quit 0\n"),
            0)
      << out();
  EXPECT_EQ(monitor_test::readFile(root_ / "card_runs"), "2\n");
  const std::vector<std::string> names = gets("PtLabelNamePatientPres", "text_string");
  ASSERT_EQ(names.size(), 2u) << out();
  EXPECT_NE(names[0].find("DURAND"), std::string::npos) << names[0];
  EXPECT_EQ(names[1], names[0]);
  EXPECT_NE(monitor_test::readFile(root_ / "home/config/patient.cfg").find("DURAND"), std::string::npos);
}

}  // namespace
