// The tcddiag program started as a process in a device root of its own,
// headless on the simulated board, driven through the test driver's socket;
// and the simulated board's log read back.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gui/testing/driver_socket.h"
#include "platform/gui/testing/program_process.h"

extern char** environ;

namespace tcddiag_process {

using namespace std::chrono_literals;

using guitest::DriverSocket;

// A driver reply whose value ran over lines (sent with "\\n" for each line
// feed), read as one line: the lines joined by spaces.
inline std::string oneLine(std::string reply) {
  for (size_t at = reply.find("\\n"); at != std::string::npos; at = reply.find("\\n", at + 1))
    reply.replace(at, 2, " ");
  return reply;
}

class Program {
 public:
  // `scenario`, when given, is the simulated board's scenario file. With
  // `relative_root` the program starts in the root's parent folder and is
  // given the root by its name from there.
  Program(const std::string& root, const std::vector<std::string>& args, const std::string& scenario = "",
          bool relative_root = false)
      : root_(root), driver_(socketPath(root), 30s, 60) {
    guitest::Environment env = guitest::currentEnvironment();
    const size_t slash = root.rfind('/');
    env["TCD_ROOT"] = relative_root ? root.substr(slash + 1) : root;
    // TCD_TEST_DISPLAY=1 (under Xvfb) opens the real window instead.
    if (env["TCD_TEST_DISPLAY"] != "1") env["TCD_HEADLESS"] = "1";
    env["TCD_BOARD_LOG"] = root + "/board.log";
    env["TCD_DRIVER"] = "socket:" + socketPath();
    env.erase("TCD_BOARD_SCENARIO");
    if (!scenario.empty()) {
      std::ofstream(root + "/scenario.txt") << scenario;
      env["TCD_BOARD_SCENARIO"] = root + "/scenario.txt";
    }
    env.erase("ABLANG");
    pid_ = guitest::spawnProgram(std::string(TCD_BINARY_DIR) + "/bin/tcddiag", args, env, root + "/out.txt",
                                 relative_root ? root.substr(0, slash) : "");
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }
  // Signals the program; false when it never started (kill(-1, ...) would
  // signal every process) or the signal could not be sent.
  bool signal(int sig) const { return pid_ > 0 && kill(pid_, sig) == 0; }
  std::string socketPath() const { return socketPath(root_); }

  // The exit status, or -1 when the program did not end in time (it is then
  // killed). Generous: ending saves files, and a busy machine is slow at it.
  int waitExit(std::chrono::milliseconds timeout = 30s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(10ms);
    }
    return -1;
  }

  // One test-driver command; its reply line ("ok ..." or "error ...").
  std::string driver(const std::string& command) { return driver_(command); }

  std::string output() const { return slurp(root_ + "/out.txt"); }
  std::string boardLog() const { return slurp(root_ + "/board.log"); }

 private:
  static std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static std::string socketPath(const std::string& root) { return root + "/driver.sock"; }

  std::string root_;
  pid_t pid_ = -1;
  bool exited_ = false;
  // No reply may take longer than the waits the test asks for.
  DriverSocket driver_;
};

struct LogLine {
  std::string source, kind;
  int pid = 0;
  double time = 0;
  std::vector<uint32_t> fields;
  std::string text;
};

inline std::vector<LogLine> parseLog(const std::string& log) {
  std::vector<LogLine> out;
  // The program appends while the log is read: a last line without its
  // newline is still being written and is left for the next read.
  const size_t complete = log.rfind('\n');
  std::istringstream in(complete == std::string::npos ? std::string() : log.substr(0, complete + 1));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    LogLine l;
    ls >> l.source >> l.pid >> l.time >> l.kind;
    // Up to four hex fields; a shorter line keeps the ones it has.
    for (int i = 0; i < 4; ++i) {
      std::string f;
      if (!(ls >> f)) break;
      l.fields.push_back(static_cast<uint32_t>(std::strtoul(f.c_str(), nullptr, 16)));
    }
    std::getline(ls, l.text);
    out.push_back(l);
  }
  return out;
}

}  // namespace tcddiag_process
