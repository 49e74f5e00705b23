// Test helper: the tcdmonitor program run as a child process, its end
// awaited and the simulated board's log read back.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/records/fiche_patient.h"

namespace monitor_test {

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The child's exit status, or -1 while it still runs after timeout_ms; pid
// becomes -1 once it is reaped.
inline int waitChildExit(pid_t& pid, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// One frame the board received: its unit, command code and argument.
struct BoardFrame {
  unsigned target = 0, code = 0, arg = 0;
};

// The board frames in the log, in order.
inline std::vector<BoardFrame> boardFrameRecords(const std::filesystem::path& log) {
  std::vector<BoardFrame> frames;
  // The program may be writing its last line: read complete lines only.
  std::string text = readFile(log);
  text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string source, pid, time, kind;
    BoardFrame frame;
    f >> source >> pid >> time >> kind >> std::hex >> frame.target >> frame.code >> frame.arg;
    if (kind == "frame") frames.push_back(frame);
  }
  return frames;
}

// Command codes of the board frames in the log, in order, a frame sent again
// at once counted once: the program repeats a command whose answer it did not
// read in time, which a busy machine makes it do anywhere in a sequence.
inline std::vector<int> boardFramesOnce(const std::filesystem::path& log) {
  std::vector<int> codes;
  const std::vector<BoardFrame> frames = boardFrameRecords(log);
  for (size_t i = 0; i < frames.size(); ++i)
    if (i == 0 || frames[i].target != frames[i - 1].target || frames[i].code != frames[i - 1].code ||
        frames[i].arg != frames[i - 1].arg)
      codes.push_back(int(frames[i].code));
  return codes;
}

// Command codes of the board frames in the log, in order.
inline std::vector<int> boardFrames(const std::filesystem::path& log) {
  std::vector<int> codes;
  for (const BoardFrame& f : boardFrameRecords(log)) codes.push_back(int(f.code));
  return codes;
}

// The value the n-th (0-based) "get <what>" of a driver script answered, as
// the program's output logs it; "<missing>" when there is none.
inline std::string gotValue(const std::string& out, const std::string& what, int n = 0) {
  const std::string key = "get " + what + " -> ok ";
  size_t at = out.find(key);
  for (int i = 0; i < n && at != std::string::npos; ++i) at = out.find(key, at + 1);
  if (at == std::string::npos) return "<missing>";
  at += key.size();
  return out.substr(at, out.find('\n', at) - at);
}

// A fresh device root named after the running test, with its archive folder.
inline std::filesystem::path freshRoot(const std::string& prefix) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "home/ArchiveExam");
  return root;
}

// Output of a shell command (stderr left out unless the command redirects it).
inline std::string shellOutput(const std::string& command) {
  std::string text;
  FILE* p = popen(command.c_str(), "r");
  char buf[512];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  if (p) pclose(p);
  return text;
}

// The current patient and user that tcdhome would have left in the root.
inline void writeCards(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "home/config");
  std::filesystem::create_directories(root / "home/RestoreExam");
  const char* previous = getenv("TCD_ROOT");
  const std::string keep = previous ? previous : "";
  setenv("TCD_ROOT", root.c_str(), 1);
  FichePatient p{};
  std::strcpy(p.Name, "BERNARD");
  std::strcpy(p.FirstName, "Paul");
  writeFichePatient(&p);
  FicheUser u{};
  std::strcpy(u.NameSection, "user1");
  std::strcpy(u.Name, "Morel");
  writeUserInFileInit(&u);
  if (previous) setenv("TCD_ROOT", keep.c_str(), 1);
  else unsetenv("TCD_ROOT");
}

// The export dialog as last used on the local folder /home/export (made
// here), with export type `type` chosen.
inline void writeLocalExportChoice(const std::filesystem::path& root, int type) {
  std::filesystem::create_directories(root / "home/export");
  std::filesystem::create_directories(root / "home/config");
  std::ofstream(root / "home/config/fileDialog.cfg")
      << "[FileDialog]\nrootdir = /home/export\ntypeConnection = 1\nfilter = *\ntypeExport = " << type << "\n";
}

// In a forked child, its environment set: the program's output (stderr
// with it) into `out`, then build/bin/tcdmonitor with `args` in place of
// the child. Status 126 when the output cannot be opened, 127 when the
// program cannot be run.
[[noreturn]] inline void execMonitor(const std::filesystem::path& out, const std::vector<std::string>& args) {
  if (!freopen(out.c_str(), "w", stdout)) _exit(126);
  dup2(fileno(stdout), 2);
  const std::string program = std::string(TCD_BINARY_DIR) + "/bin/tcdmonitor";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Starts build/bin/tcdmonitor with `args` on the device root `root`, driven
// by the script root/driver.txt on the board scenario root/scenario.txt (both
// written here), the board's log in root/board.log and the program's output
// in root/out.txt. Headless, unless TCD_TEST_DISPLAY=1 asks for the display
// (the runs under Xvfb). The child's pid, or -1.
inline pid_t startMonitorProgram(const std::filesystem::path& root, const std::vector<std::string>& args,
                                 const std::string& driver, const std::string& scenario = "") {
  std::ofstream(root / "scenario.txt") << scenario;
  std::ofstream(root / "driver.txt") << driver;
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setenv("TCD_ROOT", root.c_str(), 1);
  const char* real = getenv("TCD_TEST_DISPLAY");
  if (real == nullptr || real[0] != '1') setenv("TCD_HEADLESS", "1", 1);
  setenv("TCD_BOARD_SCENARIO", (root / "scenario.txt").c_str(), 1);
  setenv("TCD_BOARD_LOG", (root / "board.log").c_str(), 1);
  // "socket:<path>": driven command by command through that socket instead.
  if (driver.rfind("socket:", 0) == 0) setenv("TCD_DRIVER_tcdmonitor", driver.c_str(), 1);
  else setenv("TCD_DRIVER_tcdmonitor", (root / "driver.txt").c_str(), 1);
  // Children it starts (the set-up tools, another program) take no script.
  unsetenv("TCD_DRIVER");
  execMonitor(root / "out.txt", args);
}

// "tcdmonitor 1 <preset>" as above.
inline pid_t startMonitorWithPreset(const std::filesystem::path& root, const std::string& preset,
                                    const std::string& scenario, const std::string& driver) {
  return startMonitorProgram(root, {"1", preset}, driver, scenario);
}

// Kills a child still running and removes its device root.
inline void endChild(pid_t& pid, const std::filesystem::path& root) {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

// A test that runs tcdmonitor as a child on a device root of its own: the
// root made fresh before the test; after it, the child killed if it still
// runs and the root removed.
class ProgramChildTest : public ::testing::Test {
 protected:
  explicit ProgramChildTest(std::string rootPrefix) : rootPrefix_(std::move(rootPrefix)) {}
  void SetUp() override { root_ = freshRoot(rootPrefix_); }
  void TearDown() override { endChild(pid_, root_); }
  // What the program printed.
  std::string out() { return readFile(root_ / "out.txt"); }

  std::filesystem::path root_;
  pid_t pid_ = -1;

 private:
  std::string rootPrefix_;
};

}  // namespace monitor_test
