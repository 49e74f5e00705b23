// Runs one test of the calling test program again as a child process on a
// fresh Xvfb server of its own, with the SDL window instead of the headless
// display.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

// `env` is prepended to the child's command line (NAME=value ...).
inline XvfbChild runUnderXvfb(const std::string& gtestFilter, const std::string& env) {
  XvfbChild r;
  if (::system("command -v Xvfb > /dev/null 2>&1") != 0) return r;
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gui_xvfb_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const int display = 90 + getpid() % 100;
  pid_t xvfb = fork();
  if (xvfb == 0) {
    std::string d = ":" + std::to_string(display);
    execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  const fs::path lock = "/tmp/.X11-unix/X" + std::to_string(display);
  // Up to 20 s: a busy machine starts the server slowly, and a skip would hide the test.
  for (int i = 0; i < 400 && !fs::exists(lock); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (fs::exists(lock)) {
    r.started = true;
    const fs::path log = dir / "child.log";
    const std::string cmd = "env -u TCD_HEADLESS DISPLAY=:" + std::to_string(display) + " " + env + " timeout 30 /proc/" +
                            std::to_string(getpid()) + "/exe --gtest_filter=" + gtestFilter + " > " + log.string() +
                            " 2>&1";
    r.status = ::system(cmd.c_str());
    std::ifstream in(log);
    r.log.assign(std::istreambuf_iterator<char>(in), {});
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  fs::remove_all(dir);
  return r;
}

inline bool exitedWell(const XvfbChild& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

}  // namespace guitest
