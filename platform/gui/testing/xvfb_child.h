// Runs one test of the calling test program again as a child process on a
// fresh Xvfb server of its own, with the SDL window instead of the headless
// display.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace guitest {

struct XvfbChild {
  bool started = false;  // false: no Xvfb here, or it did not start
  int status = -1;       // the child's wait status
  std::string log;       // its output
};

// An Xvfb server of the test's own, on a free display: started by the
// constructor, stopped by stop() or at the end.
class XvfbServer {
 public:
  XvfbServer() {
    if (::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
    // The server picks a free display and writes its number when it is ready.
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    // A failed fork must never reach kill(): kill(-1, ...) signals every process.
    if (pid_ < 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    if (pid_ == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    // Up to 20 s: a busy machine starts the server slowly.
    pollfd p{ready[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    display_ = number.empty() ? -1 : std::atoi(number.c_str());
  }
  ~XvfbServer() { stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The display's number, -1 when no server runs.
  int display() const { return display_; }
  // "DISPLAY=:<n>"
  std::string variable() const { return "DISPLAY=:" + std::to_string(display_); }
  // Stops the server and waits for its end.
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int display_ = -1;
};

// `env` is prepended to the child's command line (NAME=value ...); the
// child is stopped after `seconds`.
inline XvfbChild runUnderXvfb(const std::string& gtestFilter, const std::string& env, int seconds = 30) {
  XvfbChild r;
  XvfbServer server;
  if (server.display() < 0) return r;
  namespace fs = std::filesystem;
  r.started = true;
  const fs::path dir = fs::temp_directory_path() / ("gui_xvfb_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path log = dir / "child.log";
  const std::string cmd = "env -u TCD_HEADLESS " + server.variable() + " " + env + " timeout " +
                          std::to_string(seconds) + " /proc/" + std::to_string(getpid()) +
                          "/exe --gtest_filter=" + gtestFilter + " > " + log.string() + " 2>&1";
  r.status = ::system(cmd.c_str());
  std::ifstream in(log);
  r.log.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove_all(dir);
  return r;
}

inline bool exitedWell(const XvfbChild& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

// A window test that needs a display starts its own: on a display of its
// own (TCD_GUI_CHILD set by the run below) it runs its body; anywhere else
// it runs itself there, as a child, and passes when the child passed. So
// it runs, never skipped, wherever Xvfb is installed (the build installs it).
inline bool onOwnDisplay() { return std::getenv("TCD_GUI_CHILD") != nullptr && std::getenv("DISPLAY") != nullptr; }

// Runs the current test again under a fresh Xvfb with TCD_GUI_CHILD=1 and
// `env`, and checks that it passed there.
inline void runCurrentTestUnderXvfb(const std::string& env = "", int seconds = 30) {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(t->test_suite_name()) + "." + t->name();
  const XvfbChild child = runUnderXvfb(name, "TCD_GUI_CHILD=1 " + env, seconds);
  ASSERT_TRUE(child.started) << "Xvfb did not start";
  EXPECT_TRUE(exitedWell(child)) << child.log;
  EXPECT_NE(child.log.find("[  PASSED  ] 1 test"), std::string::npos) << child.log;
}

}  // namespace guitest
