// Each program on an X server of its own, as the device runs it, and the
// server stopped under it: the program ends within seconds as its quiet exit
// ends it (the board handed back and its interrupts off, a recording kept
// for "Restore last exam", the console told why), without a fatal signal
// and without a sanitizer report; tcdhome ends with its examination program.
// The three programs are started here, on the demo device root, since
// home_tests is built after them all.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/records/event_record.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/testing/driver_socket.h"
#include "platform/gui/testing/program_process.h"
#include "platform/gui/testing/xvfb_child.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Driver = guitest::DriverSocket;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kRegIntcsr = 0x68, kCmdConfigSonde = 32, kCmdSound = 49;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// False once the process has ended: gone, or a zombie nobody reaps yet.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const size_t state = text.rfind(") ");
  return state != std::string::npos && text[state + 2] != 'Z';
}

// What one process did to its board: the command codes of its frames (a
// frame sent again at once, for an answer read late, counted once) and its
// bridge-register writes (offset, value), in order.
struct BoardTrace {
  std::vector<uint32_t> commands;
  std::vector<std::pair<uint32_t, uint32_t>> registers;
  // Positions in the whole log of the last sound-off, probe-off and
  // interrupt-register writes.
  int soundOff = -1, probeOff = -1, lastRegister = -1;
};

class DisplayLost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(server_.display(), 0) << "Xvfb did not start";
    char tmpl[] = "/tmp/tcd_display_lost_XXXXXX";
    root_ = mkdtemp(tmpl);
    const std::string layout = std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " +
                               TCD_BINARY_DIR + "/bin > " + (root_ / "layout.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(layout.c_str()), 0) << slurp(root_ / "layout.txt");
  }
  void TearDown() override {
    for (const pid_t pid : started_)
      if (running(pid)) kill(pid, SIGKILL);
    for (const pid_t pid : started_) waitpid(pid, nullptr, 0);
    for (const int pid : boardPids())
      if (running(pid) && isBuiltProgram(pid)) kill(pid, SIGKILL);
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(root_, ec);
    else std::printf("device root kept: %s\n", root_.c_str());
  }

  // Starts a built program on the root, on the test's display unless
  // `headless`, each program it starts driven through its own socket; its
  // console (and its children's) goes to <program>.txt.
  pid_t start(const std::string& program, const std::vector<std::string>& args, bool headless = false) {
    guitest::Environment env = guitest::currentEnvironment();
    for (const char* v : {"TCD_DRIVER", "ABLANG", "TCD_BOARD_SCENARIO", "TCD_HEADLESS", "DISPLAY"}) env.erase(v);
    env["TCD_ROOT"] = root_.string();
    env["TCD_BOARD_LOG"] = (root_ / "board.log").string();
    if (headless) env["TCD_HEADLESS"] = "1";
    else env["DISPLAY"] = ":" + std::to_string(server_.display());
    for (const char* p : {"tcdhome", "tcdmonitor", "tcddiag"})
      env[std::string("TCD_DRIVER_") + p] = "socket:" + socket(p).string();
    const pid_t pid =
        guitest::spawnProgram(std::string(TCD_BINARY_DIR) + "/bin/" + program, args, env, console(program).string());
    if (pid > 0) started_.push_back(pid);
    return pid;
  }
  fs::path socket(const std::string& program) const { return root_ / (program + ".sock"); }
  fs::path console(const std::string& program) const { return root_ / (program + ".txt"); }

  // Whether the process has ended: a program started here once reaped (its
  // wait status kept; reaped, its pid is no longer ours to signal), any
  // other once gone or a zombie.
  bool ended(pid_t pid) {
    if (std::find(started_.begin(), started_.end(), pid) == started_.end()) return ended_.count(pid) || !running(pid);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    ended_[pid] = status;
    std::erase(started_, pid);
    return true;
  }
  bool waitEnded(const std::vector<pid_t>& pids, std::chrono::seconds bound) {
    const auto end = Clock::now() + bound;
    auto allEnded = [&] { return std::all_of(pids.begin(), pids.end(), [this](pid_t p) { return ended(p); }); };
    while (!allEnded() && Clock::now() < end) std::this_thread::sleep_for(20ms);
    return allEnded();
  }
  // The X server stops; true once every process has ended, within seconds.
  bool stopTheDisplay(const std::vector<pid_t>& pids) {
    server_.stop();
    return waitEnded(pids, 45s);
  }

  // The console of a program that lost its display: the cause and the end
  // said, no fatal signal, no sanitizer report.
  void expectToldWhy(const std::string& program, const std::string& text) {
    SCOPED_TRACE(program);
    EXPECT_NE(text.find("X connection to :" + std::to_string(server_.display()) + " broken: the display is lost"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(program + " ends: its display is lost"), std::string::npos) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("sortie erreur [0-9]+"))) << text;
    EXPECT_EQ(text.find("Sanitizer"), std::string::npos) << text;
  }

  BoardTrace traceOf(int pid) {
    BoardTrace t;
    const auto log = tcddiag_process::parseLog(slurp(root_ / "board.log"));
    std::vector<uint32_t> lastFrame;
    for (size_t i = 0; i < log.size(); ++i) {
      const auto& l = log[i];
      if (l.source != "board" || l.pid != pid || l.fields.size() < 3) continue;
      if (l.kind == "frame") {
        // A frame sent again at once (its answer read late) counts once.
        if (l.fields != lastFrame) t.commands.push_back(l.fields[1]);
        lastFrame = l.fields;
        if (l.fields[1] == kCmdSound) t.soundOff = l.fields[2] == 0 ? int(i) : -1;
        if (l.fields[1] == kCmdConfigSonde) t.probeOff = l.fields[2] == 0 ? int(i) : -1;
      }
      if (l.kind == "reg") {
        t.registers.emplace_back(l.fields[1], l.fields[2]);
        t.lastRegister = int(i);
      }
    }
    return t;
  }
  // The processes that logged board accesses.
  std::vector<int> boardPids() {
    std::vector<int> pids;
    for (const auto& l : tcddiag_process::parseLog(slurp(root_ / "board.log")))
      if (std::find(pids.begin(), pids.end(), l.pid) == pids.end()) pids.push_back(l.pid);
    return pids;
  }
  static bool isBuiltProgram(int pid) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    return !ec && exe.string().rfind(TCD_BINARY_DIR, 0) == 0;
  }
  size_t columns(int pid) {
    size_t n = 0;
    for (const auto& l : tcddiag_process::parseLog(slurp(root_ / "board.log")))
      n += l.pid == pid && l.kind == "column";
    return n;
  }
  bool waitColumns(int pid, size_t more) {
    const size_t target = columns(pid) + more;
    const auto end = Clock::now() + 60s;
    while (columns(pid) < target && Clock::now() < end) std::this_thread::sleep_for(20ms);
    return columns(pid) >= target;
  }

  // tcddiag's board as its quit leaves it: loudspeaker off, then the probe,
  // then every interrupt of the bridge off, that write the last.
  static void expectDiagBoardNeutral(const BoardTrace& t) {
    ASSERT_GE(t.soundOff, 0) << "loudspeaker left on";
    EXPECT_GT(t.probeOff, t.soundOff) << "probe left on";
    EXPECT_GT(t.lastRegister, t.probeOff) << "interrupts left on";
    ASSERT_FALSE(t.registers.empty());
    EXPECT_EQ(t.registers.back(), std::make_pair(kRegIntcsr, 0u));
  }

  // A program's own end: -1, not a signal.
  void expectEndedByItself(pid_t pid) {
    ASSERT_EQ(ended_.count(pid), 1u);
    const int status = ended_[pid];
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255)
        << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                : "status " + std::to_string(WEXITSTATUS(status)));
  }

  // The labels of the markers the restore copy lists.
  std::vector<std::string> restoreCopyMarkers() const {
    std::vector<std::string> labels;
    FILE* f = std::fopen((root_ / "home/ArchiveExam" / RESTORE_ARCHIVE_NAME).c_str(), "rb");
    if (!f) return {"<no restore copy>"};
    ArchiveMonitoring a;
    const bool read = readArchiveFile(f, &a) == 0;
    std::fclose(f);
    if (!read) return {"<restore copy unreadable>"};
    for (const ArchiveEvent& e : a.monitoring.events)
      if (e.type == EVENT_MARKER) {
        MarkerEvent m;
        std::memcpy(&m, e.detail, sizeof m);
        labels.emplace_back(m.label, strnlen(m.label, sizeof m.label));
      }
    releaseArchive(&a);
    return labels;
  }

  guitest::XvfbServer server_;
  fs::path root_;
  std::vector<pid_t> started_;
  std::map<pid_t, int> ended_;  // wait statuses of the programs started here
};

TEST_F(DisplayLost, ARecordingMonitoringEndsWithTheBoardHandedBackAndItsRecordingKeptForRestore) {
  const pid_t pid = start("tcdmonitor", {"1", "TC bilateral monitoring"});
  ASSERT_GT(pid, 0);
  {
    Driver monitor(socket("tcdmonitor").string());
    ASSERT_EQ(monitor("wait widget monitoring realized 1 30000"), "ok") << slurp(console("tcdmonitor"));
    ASSERT_EQ(monitor("wait widget PtButtonStartMonitoring blocked 0 30000"), "ok");
    ASSERT_EQ(monitor("click PtButtonStartMonitoring"), "ok");
  }
  // A few seconds recorded, before the first half ring and the first
  // rewrite of the restore copy.
  const fs::path marker = root_ / "home/RestoreExam/restoreMonit.safe";
  const auto end = Clock::now() + 30s;
  while (!fs::exists(marker) && Clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(fs::exists(marker)) << slurp(console("tcdmonitor"));
  ASSERT_TRUE(waitColumns(pid, 400));
  {
    // A marker named just before the display goes: still waiting for its
    // window, with its label not yet given.
    Driver monitor(socket("tcdmonitor").string());
    ASSERT_EQ(monitor("click PtButtonMarqueurEvt"), "ok");
    ASSERT_EQ(monitor("wait widget Label_Evt realized 1 10000"), "ok");
    ASSERT_EQ(monitor("select PtComboBoxLabelEvent 2"), "ok");
    ASSERT_EQ(monitor("click PtButtonOKLabelEvent"), "ok");
  }

  ASSERT_TRUE(stopTheDisplay({pid})) << "still running";
  expectEndedByItself(pid);
  expectToldWhy("tcdmonitor", slurp(console("tcdmonitor")));
  EXPECT_EQ(restoreCopyMarkers(), std::vector<std::string>{"Release artery"});
  // Stop, both units neutral and silent, no playback, the version reads;
  // then the interrupts off but the PCI enable, that write the last.
  const std::vector<uint32_t> neutral = {18, 32, 49, 49, 32, 49, 49, 24, 22};
  const BoardTrace t = traceOf(pid);
  ASSERT_GE(t.commands.size(), neutral.size());
  EXPECT_EQ(std::vector<uint32_t>(t.commands.end() - neutral.size(), t.commands.end()), neutral);
  ASSERT_FALSE(t.registers.empty());
  EXPECT_EQ(t.registers.back(), std::make_pair(kRegIntcsr, 0x100u));

  // "Restore last exam" takes the recording up.
  EXPECT_TRUE(fs::exists(marker));
  fs::remove(socket("tcdmonitor"));
  const pid_t restored = start("tcdmonitor", {"2", "saveMonitoring"}, true);
  ASSERT_GT(restored, 0);
  Driver monitor(socket("tcdmonitor").string());
  ASSERT_EQ(monitor("wait widget monitoring realized 1 30000"), "ok") << slurp(console("tcdmonitor"));
  const std::string length = monitor("get PtLabelTrendTime text_string");
  EXPECT_TRUE(std::regex_match(length, std::regex("ok [1-9][0-9]?,[0-9]s"))) << length;
  monitor("quit 0");
  EXPECT_TRUE(waitEnded({restored}, 30s));
  const std::string restore = slurp(console("tcdmonitor"));
  EXPECT_EQ(restore.find("There is no interrupted"), std::string::npos) << restore;
  EXPECT_EQ(restore.find("No recorded data could be found"), std::string::npos) << restore;
}

TEST_F(DisplayLost, ADiagnosticExaminingAVesselEndsWithTheBoardNeutral) {
  const pid_t pid = start("tcddiag", {"1", "Transcranial basic"});
  ASSERT_GT(pid, 0);
  {
    Driver diag(socket("tcddiag").string());
    ASSERT_EQ(diag("wait widget doppler realized 1 30000"), "ok") << slurp(console("tcddiag"));
  }
  ASSERT_TRUE(waitColumns(pid, 200)) << slurp(console("tcddiag"));
  ASSERT_TRUE(stopTheDisplay({pid})) << "still running";
  expectEndedByItself(pid);
  expectToldWhy("tcddiag", slurp(console("tcddiag")));
  expectDiagBoardNeutral(traceOf(pid));
}

// tcdhome alone, and with the examination program it started (both in the
// table): it gives the board up as Alt+q does, only once its child has
// ended and handed its own board back.
class DisplayLostHome : public DisplayLost, public ::testing::WithParamInterface<bool> {};

TEST_P(DisplayLostHome, TheHomeProgramEndsAfterItsExaminationProgram) {
  const pid_t home = start("tcdhome", {});
  ASSERT_GT(home, 0);
  Driver h(socket("tcdhome").string());
  ASSERT_EQ(h("wait widget base1 realized 1 30000"), "ok") << slurp(console("tcdhome"));
  std::vector<pid_t> pids{home};
  int child = -1;
  if (GetParam()) {
    // The first protocol of the demo's list, as the operator starts it.
    ASSERT_EQ(h("key F1"), "ok");
    ASSERT_EQ(h("select PtList_Protocol 1"), "ok");
    ASSERT_EQ(h("key Return"), "ok");
    Driver diag(socket("tcddiag").string());
    ASSERT_EQ(diag("wait widget doppler realized 1 30000"), "ok") << slurp(console("tcdhome"));
    for (const int pid : boardPids())
      if (pid != home) child = pid;
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitColumns(child, 200));
    pids.push_back(child);
  }
  ASSERT_TRUE(stopTheDisplay(pids)) << "still running";
  expectEndedByItself(home);
  const std::string text = slurp(console("tcdhome"));
  expectToldWhy("tcdhome", text);
  const BoardTrace t = traceOf(home);
  ASSERT_FALSE(t.registers.empty());
  EXPECT_EQ(t.registers.back(), std::make_pair(kRegIntcsr, 0u));
  if (child > 0) {
    expectToldWhy("tcddiag", text);
    const BoardTrace c = traceOf(child);
    expectDiagBoardNeutral(c);
    EXPECT_GT(t.lastRegister, c.lastRegister) << "tcdhome gave the board up before its child handed it back";
  }
}

INSTANTIATE_TEST_SUITE_P(Home, DisplayLostHome, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "WithTcddiag" : "Alone"; });

}  // namespace
