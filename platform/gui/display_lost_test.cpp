// A program whose X server stops: it ends through the end it registered, at
// once, and nothing else runs (no exit handlers, no static destructors that
// would speak to the dead display or free what other threads still use).
#include "platform/gui/display_lost.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/display.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/testing/xvfb_child.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kChild = "TCD_DISPLAY_LOST_CHILD";
constexpr int kOwnEndStatus = 7;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// In the child: a program on the display, its own end registered.
[[noreturn]] void runProgram() {
  struct SaysWhenDestroyed {
    ~SaysWhenDestroyed() { std::printf("static destructor ran\n"); }
  };
  static SaysWhenDestroyed sentinel;
  gui::setDisplayLostHandler([] {
    std::printf("the program's own end\n");
    PtExit(kOwnEndStatus);
  });
  PtInit(nullptr);
  std::printf("display %s\n", gui::display().name());
  std::fflush(stdout);
  PtMainLoop();
  std::exit(0);
}

TEST(DisplayLost, AStoppedXServerEndsTheProgramThroughItsOwnEndAlone) {
  if (std::getenv(kChild)) runProgram();
  guitest::XvfbServer server;
  ASSERT_GE(server.display(), 0) << "Xvfb did not start";
  const fs::path out = fs::temp_directory_path() / ("tcd-display-lost-" + std::to_string(getpid()) + ".txt");
  const std::string exe = "/proc/" + std::to_string(getpid()) + "/exe";
  const std::string filter = "--gtest_filter=DisplayLost.AStoppedXServerEndsTheProgramThroughItsOwnEndAlone";
  const std::string cmd = "exec env -u TCD_HEADLESS " + server.variable() + " " + kChild + "=1 " + exe + " " +
                          filter + " > " + out.string() + " 2>&1";
  const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  // Its window open, then the server stopped under it.
  const auto opened = std::chrono::steady_clock::now() + 60s;
  while (slurp(out).find("display ") == std::string::npos && std::chrono::steady_clock::now() < opened)
    std::this_thread::sleep_for(20ms);
  EXPECT_NE(slurp(out).find("display sdl"), std::string::npos) << slurp(out);
  server.stop();
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program still ran after its display went";
      break;
    }
    std::this_thread::sleep_for(20ms);
  }
  const std::string log = slurp(out);
  fs::remove(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kOwnEndStatus) << status << "\n" << log;
  EXPECT_NE(log.find("X connection to :" + std::to_string(server.display()) + " broken"), std::string::npos) << log;
  EXPECT_NE(log.find("the program's own end"), std::string::npos) << log;
  EXPECT_EQ(log.find("static destructor ran"), std::string::npos) << log;
}

}  // namespace
