// tcdmonitor started on a preset holding a gate value past the limit of its
// control: the preset is refused in an alert naming it and the reason, the
// probe-configuration dialog follows as for a missing preset, and no value
// past the limit reaches the board (its log). A gate without a probe, which
// keeps the pairing flags of its record, pairs with nothing: its preset starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kCmdGap = 37;

class PresetLimitsProgram : public ::testing::Test {
 protected:
  void SetUp() override { root_ = monitor_test::freshRoot("tcd-preset-limits-"); }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Configuration 4: the two gates of one 2 MHz probe, paired, 6 steps apart.
  std::string pairedPreset() {
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    {
      const monitor_test::FreshPresetState fresh;
      transfertDefaultDopp();
      const int keepConfig = num_config;
      num_config = 4;
      loadDefaultParameters(num_config);
      EXPECT_EQ(saveConfigurationPreset("Paired"), 0);
      num_config = keepConfig;
    }
    unsetenv("TCD_ROOT");
    return monitor_test::readFile(root_ / "home/listConfig/Paired");
  }

  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(PresetLimitsProgram, AGateValuePastItsControlRefusesThePresetAndNeverReachesTheBoard) {
  // The mode word, the layout and configuration numbers, then gate 0 and gate 1.
  const size_t gate0 = 4 + 8, gate1 = gate0 + kStructSondeArchiveSize;
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    const char* message;
    const char* told;  // the reason the alert gives
  };
  const Case cases[] = {
      {"gap 33", gate0 + 38, 33, "gate 0: gap out of range", "gate 1: its gap is out of range"},
      {"gap 255", gate1 + 38, 255, "gate 1: gap out of range", "gate 2: its gap is out of range"},
      {"gate number 3", gate1 + 5, 3, "gate 1: gate number out of range", "gate 2: its gate number is out of range"},
      {"depth-gated 2", gate0 + 37, 2, "gate 0: depth-gated flag out of range",
       "gate 1: its depth-gated flag is out of range"},
      {"second gate 33 steps below the first", gate1 + 1, 34 + 33, "unit 0: depths of the paired gates out of range",
       "gates 1 and 2, paired on one probe, lie further apart than the gap control reaches"},
  };
  const std::string good = pairedPreset();
  ASSERT_GT(good.size(), gate1 + kStructSondeArchiveSize);
  ASSERT_EQ(uint8_t(good[gate0 + 1]), 34);  // the first gate's depth, as the last case assumes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    bytes[c.at] = char(c.value);
    std::ofstream(root_ / "home/listConfig/Paired", std::ios::binary | std::ios::trunc) << bytes;
    fs::remove(root_ / "board.log");
    // The alert is answered, then the dialog that takes the preset's place is there.
    setenv("TCD_DRIVER_TRACE", "1", 1);
    pid_ = monitor_test::startMonitorWithPreset(root_, "Paired", "gate all hr=72\n",
                                                "answer 1\n"
                                                "wait widget Probe_configuration realized 1 30000\n"
                                                "expect Probe_configuration realized 1\n"
                                                "quit 0\n");
    unsetenv("TCD_DRIVER_TRACE");
    ASSERT_GE(pid_, 0);
    ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << monitor_test::readFile(root_ / "out.txt");
    const std::string out = monitor_test::readFile(root_ / "out.txt");
    EXPECT_NE(out.find("configuration: " + std::string(c.message)), std::string::npos) << out;
    EXPECT_NE(out.find("malformed configuration"), std::string::npos) << out;
    const size_t alert = out.find("[gui] dialog alert \"Alert\"");
    const size_t told = out.find("The configuration preset cannot be used.\nPlease choose a probe configuration in "
                                 "the list that follows.\n\"Paired\": " + std::string(c.told) + ".");
    EXPECT_NE(alert, std::string::npos) << out;
    EXPECT_NE(told, std::string::npos) << out;
    for (const monitor_test::BoardFrame& f : monitor_test::boardFrameRecords(root_ / "board.log")) {
      if (f.code == kCmdGap) {
        EXPECT_LE(f.arg, 32u) << "gap sent";
      }
    }
  }
}

// The second gate of configuration 1's probe is unused: it keeps the
// depth-gated and linkable flags of a probe's record at depth 0, further from
// the first gate than the gap control reaches. It has no probe to pair with.
TEST_F(PresetLimitsProgram, AGateWithoutAProbeKeepingItsPairingFlagsLeavesThePresetUsable) {
  const size_t gate0 = 4 + 8, gate1 = gate0 + kStructSondeArchiveSize;
  std::string bytes = pairedPreset();
  ASSERT_GT(bytes.size(), gate1 + kStructSondeArchiveSize);
  ASSERT_EQ(uint8_t(bytes[gate0 + 1]), 34);
  ASSERT_EQ(uint8_t(bytes[gate1 + 6]), 1);   // linkable
  ASSERT_EQ(uint8_t(bytes[gate1 + 37]), 1);  // depth-gated
  bytes[gate1 + 4] = 0;                      // no probe
  bytes[gate1 + 3] = char(255);              // the no-probe code
  bytes[gate1 + 1] = 0;                      // depth 0: 34 steps from the first gate
  bytes[gate1 + 0] = 0;                      // no power
  std::ofstream(root_ / "home/listConfig/Paired", std::ios::binary | std::ios::trunc) << bytes;
  setenv("TCD_DRIVER_TRACE", "1", 1);
  pid_ = monitor_test::startMonitorWithPreset(root_, "Paired", "gate all hr=72\n",
                                              "wait widget monitoring realized 1 30000\n"
                                              "wait pulse 50 30000\n"
                                              "quit 0\n");
  unsetenv("TCD_DRIVER_TRACE");
  ASSERT_GE(pid_, 0);
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << monitor_test::readFile(root_ / "out.txt");
  const std::string out = monitor_test::readFile(root_ / "out.txt");
  EXPECT_EQ(out.find("malformed configuration"), std::string::npos) << out;
  EXPECT_EQ(out.find("[gui] dialog alert"), std::string::npos) << out;
  // Started on the preset, not on the dialog that would take its place.
  EXPECT_NE(out.find("file_mode = 1 "), std::string::npos) << out;
}

}  // namespace
