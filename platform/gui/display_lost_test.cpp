// A program whose X server stops: it ends through the end it registered, at
// once, and nothing else runs (no exit handlers, no static destructors that
// would speak to the dead display or free what other threads still use).
#include "platform/gui/display_lost.h"

#include <gtest/gtest.h>
#include <signal.h>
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

#include <cairo.h>

#include "platform/gui/display.h"
#include "platform/gui/pt_loop.h"
#include "platform/gui/testing/program_process.h"
#include "platform/gui/testing/xvfb_child.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kChild = "TCD_DISPLAY_LOST_CHILD";
constexpr const char* kGoneFile = "TCD_DISPLAY_LOST_GONE";
constexpr int kOwnEndStatus = 7;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// In the child: a program on the display, its own end registered. Told the
// server is gone (the file named exists), its next word to it is a write,
// which the kernel answers with SIGPIPE before the write fails.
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
  if (const char* gone = std::getenv(kGoneFile)) {
    while (!fs::exists(gone)) std::this_thread::sleep_for(10ms);
    raise(SIGPIPE);
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, gui::kScreenW, gui::kScreenH);
    gui::display().present(screen, {PhRect_t{{0, 0}, {99, 99}}});
  }
  PtMainLoop();
  std::exit(0);
}

// The server stops while the program waits for input (it reads first), or
// before it shows its next frame (it writes first: the write raises SIGPIPE,
// whose default action would end the process without a word).
TEST(DisplayLost, AStoppedXServerEndsTheProgramThroughItsOwnEndAlone) {
  if (std::getenv(kChild)) runProgram();
  for (const bool writesFirst : {false, true}) {
    SCOPED_TRACE(writesFirst ? "the program writes first" : "the program reads first");
    guitest::XvfbServer server;
    ASSERT_GE(server.display(), 0) << "Xvfb did not start";
    const std::string stem = "tcd-display-lost-" + std::to_string(getpid());
    const fs::path out = fs::temp_directory_path() / (stem + ".txt");
    const fs::path gone = fs::temp_directory_path() / (stem + ".gone");
    fs::remove(gone);
    guitest::Environment env = guitest::currentEnvironment();
    env.erase("TCD_HEADLESS");
    env["DISPLAY"] = ":" + std::to_string(server.display());
    env[kChild] = "1";
    if (writesFirst) env[kGoneFile] = gone.string();
    const pid_t pid = guitest::spawnProgram(
        "/proc/" + std::to_string(getpid()) + "/exe",
        {"--gtest_filter=DisplayLost.AStoppedXServerEndsTheProgramThroughItsOwnEndAlone"}, env, out.string());
    ASSERT_GT(pid, 0);
    // Its window open, then the server stopped under it.
    const auto opened = std::chrono::steady_clock::now() + 60s;
    while (slurp(out).find("display ") == std::string::npos && std::chrono::steady_clock::now() < opened)
      std::this_thread::sleep_for(20ms);
    EXPECT_NE(slurp(out).find("display sdl"), std::string::npos) << slurp(out);
    server.stop();
    std::ofstream{gone};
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
    fs::remove(gone);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kOwnEndStatus) << status << "\n" << log;
    EXPECT_NE(log.find("X connection to :" + std::to_string(server.display()) + " broken"), std::string::npos)
        << log;
    EXPECT_NE(log.find("the program's own end"), std::string::npos) << log;
    EXPECT_EQ(log.find("static destructor ran"), std::string::npos) << log;
  }
}

}  // namespace
