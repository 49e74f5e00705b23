// tcdmonitor started without a configuration, as a process on the
// simulated board, headless: the configuration dialog opens over the
// window; OK starts the chosen configuration live, Cancel leaves at once
// with status 0 and the board neutral.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "monitor/tests/program_child.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The frames that hand the board back, each counted once: stop, both
// units neutral and silent, no playback, then the version reads.
const std::vector<int> kNeutral = {18, 32, 49, 49, 32, 49, 49, 24, 22};
constexpr int kStartDoppler = 17;
constexpr int kLogicReset = 20;

using monitor_test::readFile;

class NewConfigurationStart : public ::testing::Test {
 protected:
  void SetUp() override { root_ = monitor_test::freshRoot("tcd-monitor-newconf-"); }
  void TearDown() override { monitor_test::endChild(pid_, root_); }
  void start(const std::string& driver) {
    std::ofstream(root_ / "driver.txt") << driver;
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("TCD_ROOT", root_.c_str(), 1);
      setenv("TCD_HEADLESS", "1", 1);
      setenv("ABLANG", "en_US", 1);
      unsetenv("TCD_BOARD_SCENARIO");
      setenv("TCD_BOARD_LOG", (root_ / "board.log").c_str(), 1);
      setenv("TCD_DRIVER", (root_ / "driver.txt").c_str(), 1);
      freopen((root_ / "out.txt").c_str(), "w", stdout);
      dup2(fileno(stdout), 2);
      const std::string program = std::string(TCD_BINARY_DIR) + "/bin/tcdmonitor";
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // The exit status, or -1 while it still runs after timeout_ms.
  int waitExit(int timeout_ms) { return monitor_test::waitChildExit(pid_, timeout_ms); }
  std::vector<int> frames() { return monitor_test::boardFrames(root_ / "board.log"); }
  size_t columns() {
    const std::string l = readFile(root_ / "board.log");
    size_t n = 0;
    for (size_t at = l.find(" column "); at != std::string::npos; at = l.find(" column ", at + 1)) ++n;
    return n;
  }
  std::string out() { return readFile(root_ / "out.txt"); }

  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(NewConfigurationStart, ChosenConfigurationStartsLive) {
  const fs::path dialog = root_ / "dialog.png";
  const fs::path live = root_ / "live.png";
  start("wait widget PtListProbeConfig realized 1 30000\n"
        "expect monitoring blocked 1\n"
        "select PtListProbeConfig 2\n"
        "screenshot " + dialog.string() + "\n"
        "click PtButtonOkConfig\n"
        "expect monitoring blocked 0\n"
        "wait pulse 300 30000\n"
        "screenshot " + live.string() + "\n"
        "quit 0\n");
  ASSERT_EQ(waitExit(60000), 0) << out();
  const std::vector<int> f = frames();
  EXPECT_GE(std::count(f.begin(), f.end(), kStartDoppler), 1);
  EXPECT_EQ(std::count(f.begin(), f.end(), kLogicReset), 1) << "the board started at once";
  EXPECT_GT(columns(), 100u);
  EXPECT_NE(out().find("num_config = 3"), std::string::npos);
  for (const fs::path& png : {dialog, live}) {
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS) << png;
    cairo_surface_destroy(shot);
  }
  if (const char* keep = getenv("TCD_KEEP_SCREENSHOTS")) {
    fs::copy_file(dialog, fs::path(keep) / "tcdmonitor_config_dialog.png", fs::copy_options::overwrite_existing);
    fs::copy_file(live, fs::path(keep) / "tcdmonitor_config_live.png", fs::copy_options::overwrite_existing);
  }
}

TEST_F(NewConfigurationStart, CancelLeavesWithTheBoardNeutral) {
  start("wait widget PtListProbeConfig realized 1 30000\n"
        "click PtButtonCancelConfig\n"
        // Only a program that never leaves reaches the quit: a loaded
        // machine may take seconds to send the neutral frames.
        "sleep 50000\n"
        "quit 9\n");
  ASSERT_EQ(waitExit(90000), 0) << out();
  const std::vector<int> f = monitor_test::boardFramesOnce(root_ / "board.log");
  ASSERT_GE(f.size(), kNeutral.size());
  EXPECT_EQ(std::vector<int>(f.end() - long(kNeutral.size()), f.end()), kNeutral);
  EXPECT_EQ(std::count(f.begin(), f.end(), kStartDoppler), 0);
  EXPECT_EQ(columns(), 0u);
}

}  // namespace
