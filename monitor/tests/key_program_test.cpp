// tcdmonitor on the simulated board driven from its keys as a user would:
// front-keyboard codes scheduled in the board scenario and PC keys from the
// test driver reach the monitoring window's key handler, whose controls
// show in the board log, on the keyboard controller and on the labels.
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
#include "monitor/tests/program_child.h"

namespace {

namespace fs = std::filesystem;

class KeyProgram : public ::testing::Test {
 protected:
  void SetUp() override { root_ = monitor_test::freshRoot("tcd-key-proc-"); }
  void TearDown() override { monitor_test::endChild(pid_, root_); }

  // Preset "Keys": configuration 8, two 2 MHz probes with two gates each.
  void writePreset() {
    fs::create_directories(root_ / "home/listConfig");
    setenv("TCD_ROOT", root_.c_str(), 1);
    transfertDefaultDopp();
    num_config = 8;
    loadDefaultParameters(num_config);
    ASSERT_EQ(saveConfigurationPreset("Keys"), 0);
    unsetenv("TCD_ROOT");
  }
  void start(const std::string& scenario, const std::string& driver) {
    std::ofstream(root_ / "scenario.txt") << scenario;
    std::ofstream(root_ / "driver.txt") << driver;
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("TCD_ROOT", root_.c_str(), 1);
      setenv("TCD_HEADLESS", "1", 1);
      setenv("TCD_BOARD_SCENARIO", (root_ / "scenario.txt").c_str(), 1);
      setenv("TCD_BOARD_LOG", (root_ / "board.log").c_str(), 1);
      setenv("TCD_DRIVER", (root_ / "driver.txt").c_str(), 1);
      freopen((root_ / "out.txt").c_str(), "w", stdout);
      dup2(fileno(stdout), 2);
      const std::string program = std::string(TCD_BINARY_DIR) + "/bin/tcdmonitor";
      execl(program.c_str(), program.c_str(), "1", "Keys", nullptr);
      _exit(127);
    }
  }
  std::string out() { return monitor_test::readFile(root_ / "out.txt"); }
  // The board's frame codes from the first start of the FFT on.
  std::vector<int> framesAfterStart() {
    std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    auto start = std::find(f.begin(), f.end(), kStartDoppler);
    return std::vector<int>(start == f.end() ? f.end() : start + 1, f.end());
  }
  // The keyboard controller's command bytes, in order.
  std::vector<int> keyboardBytes() {
    std::vector<int> bytes;
    std::istringstream in(monitor_test::readFile(root_ / "board.log"));
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string source, pid, time, kind;
      int value = -1;
      f >> source >> pid >> time >> kind >> std::hex >> value;
      if (source == "keyboard" && kind == "byte") bytes.push_back(value);
    }
    return bytes;
  }
  static bool inOrder(const std::vector<int>& all, const std::vector<int>& wanted) {
    auto at = all.begin();
    for (int w : wanted) {
      at = std::find(at, all.end(), w);
      if (at == all.end()) return false;
      ++at;
    }
    return true;
  }
  static int count(const std::vector<int>& v, int code) { return int(std::count(v.begin(), v.end(), code)); }

  static constexpr int kStartDoppler = 17, kPower = 34, kFilter = 51, kVolume = 23, kSound = 49;
  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(KeyProgram, FrontCodesAndPcKeysReachTheControls) {
  writePreset();
  // Front keyboard: K_POWERPLUS, K_FILTER, T_SOUND_PLUS, then K_CHANNEL
  // (gate 1 becomes active) and K_POWERMOINS.
  start("mode fast\n"
        "key at_ms=3000 code=49\n"
        "key at_ms=3200 code=60\n"
        "key at_ms=3400 code=15\n"
        "key at_ms=3600 code=43\n"
        "key at_ms=3800 code=50\n",
        "wait widget monitoring realized 1 30000\n"
        "wait pulse 1200 60000\n"
        // PC keys: power up, loudspeaker of the active gate off, a
        // front-only function key from the PC keyboard (nothing), the
        // filter arrow.
        "key P\n"
        "key X\n"
        "key 0xF0CE\n"
        "key Down\n"
        "wait pulse 100 60000\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 90000), 0) << out();
  const std::vector<int> frames = framesAfterStart();
  EXPECT_TRUE(inOrder(frames, {kPower, kFilter, kVolume, kPower, kPower, kSound, kFilter})) << out();
  EXPECT_EQ(count(frames, kPower), 3) << "the power key without the front flag acted";
  const std::vector<int> bytes = keyboardBytes();
  EXPECT_NE(std::find(bytes.begin(), bytes.end(), 32 + 7), bytes.end()) << "volume 7 never reached the controller";
  const std::string text = out();
  EXPECT_NE(text.find("cmd K_POWERPLUS"), std::string::npos);
  EXPECT_NE(text.find("returned sound =0"), std::string::npos) << text;
}

}  // namespace
