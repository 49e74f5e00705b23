// The operator's keyboard after an examination program ends: tcdhome on a
// real display (Xvfb, no window manager, as the device runs it), a child
// whose own window takes the keyboard, then a key typed on the X server's
// keyboard must act on tcdhome's window. Without a display the test runs
// itself on an Xvfb display of its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "diag/tests/tcddiag_process.h"
#include "home/tests/home_root.h"
#include "platform/gui/testing/xvfb_child.h"

namespace {

using namespace std::chrono_literals;

bool onDisplay() {
  const char* real = std::getenv("TCD_TEST_DISPLAY");
  return real && std::string(real) == "1" && std::getenv("DISPLAY");
}

class KeyboardAfterChild : public HomeRootTest {
 protected:
  void SetUp() override {
    if (!onDisplay()) return;  // the test runs itself on a display of its own
    HomeRootTest::SetUp();
    writeFile("/home/config/listProto", "Carotid|/home/proto/carotid.pro\n");
    writeFile("/home/listConfig/Bilateral", "x");
    writeFile("/home/config/fileInit.cfg",
              "[Ondix]\nModeOndix = 1\n\n[User]\nNameSection = user1\nName = *Martin*\nFirstName = *Claire*\n");
    for (const char* p : {"tcddiag", "tcdmonitor"})
      std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/child_standin", dev(std::string("/home/") + p));
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (onDisplay()) HomeRootTest::TearDown();
  }

  std::string socket() const { return root_ + "/tcdhome.sock"; }

  void startHome() {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      unsetenv("TCD_HEADLESS");
      unsetenv("TCD_DRIVER");
      setenv("ABLANG", "en_US", 1);
      setenv("TCD_DRIVER_tcdhome", ("socket:" + socket()).c_str(), 1);
      setenv("TCD_BOARD_LOG", (root_ + "/board.log").c_str(), 1);
      setenv("TCD_STANDIN_WINDOW", "1", 1);
      freopen((root_ + "/out.txt").c_str(), "w", stdout);
      dup2(fileno(stdout), 2);
      const std::string program = TCD_BINARY_DIR "/bin/tcdhome";
      execl(program.c_str(), "tcdhome", nullptr);
      _exit(127);
    }
  }

  // Runs of the stand-in child so far.
  size_t childRuns() {
    const std::string log = readFile("/tmp/children.log");
    size_t n = 0;
    for (char c : log) n += c == '\n';
    return n;
  }

  pid_t pid_ = -1;
};

TEST_F(KeyboardAfterChild, KeyTypedAfterTheChildEndedActsOnTheHomeWindowUnderXvfb) {
  if (!onDisplay()) return guitest::runCurrentTestUnderXvfb("TCD_TEST_DISPLAY=1", 120);
  startHome();
  tcddiag_process::DriverSocket home(socket());
  ASSERT_EQ(home("wait widget base1 realized 1 15000"), "ok") << readFile("/out.txt");
  ASSERT_EQ(home("select PtList_Protocol 1"), "ok");
  ASSERT_EQ(home("key Return"), "ok");
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (childRuns() < 1 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(childRuns(), 1u);
  ASSERT_EQ(home("wait widget base1 blocked 0 20000"), "ok");

  // F2 on the keyboard, through the X server as the operator types it:
  // the home window shows the monitoring configurations.
  Display* x = XOpenDisplay(nullptr);
  ASSERT_NE(x, nullptr);
  const KeyCode f2 = XKeysymToKeycode(x, XK_F2);
  XTestFakeKeyEvent(x, f2, True, CurrentTime);
  XTestFakeKeyEvent(x, f2, False, CurrentTime);
  XFlush(x);
  XCloseDisplay(x);
  bool acted = false;
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!acted && std::chrono::steady_clock::now() < until) {
    acted = home("get PtList_Protocol items").find("Bilateral") != std::string::npos;
    if (!acted) std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(acted) << "F2 typed after the child ended did not reach tcdhome: "
                     << home("get PtList_Protocol items");
}

}  // namespace
