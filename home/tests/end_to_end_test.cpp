// The device as the operator meets it: tcdhome on the demo device root with
// the real tcdmonitor and tcddiag as its children, each headless on its own
// simulated board and driven through its own driver socket.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <db.h>

#include "common/examdb/patient_db.h"
#include "common/records/fiche_patient.h"
#include "diag/tests/tcddiag_process.h"
#include "platform/gui/testing/program_process.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Driver = tcddiag_process::DriverSocket;

// Vessels of the demo protocol "Transcranial basic".
constexpr int kProtocolVessels = 6;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The simulated devices' log, shared by the three programs (each line names
// the process).
using tcddiag_process::LogLine;
using tcddiag_process::parseLog;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tcd_e2e_XXXXXX";
    root_ = mkdtemp(tmpl);
    const std::string layout = std::string(TCD_SOURCE_DIR) + "/scripts/make-demo-root " + root_.string() + " " +
                               TCD_BINARY_DIR + "/bin > " + (root_ / "layout.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(layout.c_str()), 0) << slurp(root_ / "layout.txt");
    // Every simulated board runs its columns as fast as its program takes them.
    std::ofstream(root_ / "scenario.txt") << "mode fast\n";
  }
  void TearDown() override {
    // An examination program left running by a failed step, then tcdhome.
    if (pid_ > 0) {
      for (int child : childPids()) {
        // Only a process still running one of the built programs.
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(child) + "/exe", ec);
        if (!ec && exe.string().rfind(TCD_BINARY_DIR, 0) == 0) kill(child, SIGKILL);
      }
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!HasFailure()) {
      std::error_code ec;
      fs::remove_all(root_, ec);
    } else {
      std::printf("device root kept: %s\n", root_.c_str());
    }
  }

  fs::path socket(const std::string& program) const { return root_ / (program + ".sock"); }

  void startHome() {
    guitest::Environment env = guitest::currentEnvironment();
    env.erase("TCD_DRIVER");
    env.erase("ABLANG");
    env["TCD_ROOT"] = root_.string();
    env["TCD_HEADLESS"] = "1";
    env["TCD_BOARD_LOG"] = (root_ / "board.log").string();
    env["TCD_BOARD_SCENARIO"] = (root_ / "scenario.txt").string();
    for (const char* program : {"tcdhome", "tcdmonitor", "tcddiag"})
      env[std::string("TCD_DRIVER_") + program] = "socket:" + socket(program).string();
    pid_ = guitest::spawnProgram(std::string(TCD_BINARY_DIR) + "/bin/tcdhome", {}, env, (root_ / "out.txt").string());
    ASSERT_GT(pid_, 0);
  }

  // tcdhome's exit status, or -1 when it did not end in time.
  int waitHomeExit(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // The 1-based position of an entry of tcdhome's list; 0 when absent.
  int listPosition(Driver& home, const std::string& entry) {
    std::string items = home("get PtList_Protocol items");
    if (items.rfind("ok ", 0) != 0) return 0;
    items = items.substr(3) + "|";
    int pos = 1;
    for (size_t start = 0, bar; (bar = items.find('|', start)) != std::string::npos; start = bar + 1, ++pos)
      if (items.substr(start, bar - start) == entry) return pos;
    return 0;
  }

  // INTCSR writes of one process, in order.
  std::vector<uint32_t> intcsrWrites(int pid) {
    std::vector<uint32_t> v;
    for (const auto& l : parseLog(slurp(root_ / "board.log")))
      if (l.source == "board" && l.pid == pid && l.kind == "reg" && l.fields.size() > 2 && l.fields[1] == 0x68)
        v.push_back(l.fields[2]);
    return v;
  }
  // Processes that wrote to a board, other than tcdhome.
  std::vector<int> childPids() {
    std::vector<int> v;
    for (const auto& l : parseLog(slurp(root_ / "board.log")))
      if (l.pid != pid_ && std::find(v.begin(), v.end(), l.pid) == v.end()) v.push_back(l.pid);
    return v;
  }

  std::string output() { return slurp(root_ / "out.txt"); }

  // The patient cards of the exam index, read with the index's own library.
  std::vector<FichePatient> examIndex() {
    std::vector<FichePatient> cards;
    setenv("TCD_ROOT", root_.c_str(), 1);
    init("/home/config");
    DBC* cursor = nullptr;
    if (dbp_patient && dbp_patient->cursor(dbp_patient, nullptr, &cursor, 0) == 0) {
      DBT key{}, data{};
      while (cursor->get(cursor, &key, &data, DB_NEXT) == 0) {
        FichePatient card{};
        if (decodeFichePatient(static_cast<const uint8_t*>(data.data), data.size, card)) cards.push_back(card);
      }
      cursor->close(cursor);
    }
    closeDB();
    unsetenv("TCD_ROOT");
    return cards;
  }

  // Repeats a driver command until it replies `reply`; false after 20 s.
  static bool poll(Driver& d, const std::string& command, const std::string& reply) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (d(command) != reply) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  fs::path root_;
  pid_t pid_ = -1;
};

TEST_F(EndToEnd, MonitoringThenDiagnosticFromTheHomeScreen) {
  startHome();
  Driver home(socket("tcdhome"));
  ASSERT_EQ(home("wait widget base1 realized 1 15000"), "ok") << output();
  const int home_pid = pid_;
  // The patient of the day, from the patient card (its stand-in's patient).
  ASSERT_EQ(home("click PtButton_fiche_patient"), "ok");
  ASSERT_TRUE(poll(home, "get PtLabel_patient_name text_string", "ok DURAND Marie")) << output();

  // Monitoring: the configuration list, then the preset started.
  ASSERT_EQ(home("key F2"), "ok");
  const int preset = listPosition(home, "TC bilateral monitoring");
  ASSERT_GT(preset, 0) << home("get PtList_Protocol items");
  ASSERT_EQ(home("select PtList_Protocol " + std::to_string(preset)), "ok");
  const size_t writes_before = intcsrWrites(home_pid).size();
  ASSERT_EQ(home("key Return"), "ok");
  {
    Driver monitor(socket("tcdmonitor"));
    ASSERT_EQ(monitor("wait widget monitoring realized 1 20000"), "ok") << output();
    EXPECT_EQ(home("get base1 blocked"), "ok 1");
    // Live on the board tcdhome handed over; then a recording of about 40 s
    // of signal (the board runs ahead of the clock), stopped, and saved on
    // quitting.
    ASSERT_EQ(monitor("wait pulse 400 20000").rfind("ok", 0), 0u) << output();
    ASSERT_EQ(monitor("click PtButtonStartMonitoring"), "ok");
    ASSERT_EQ(monitor("wait pulse 8000 60000").rfind("ok", 0), 0u) << output();
    ASSERT_EQ(monitor("click PtButtonStopMonitoring"), "ok");
    ASSERT_EQ(monitor("click PtButtonExitMonitoring"), "ok");
    ASSERT_EQ(monitor("wait widget Save_monitoring realized 1 10000"), "ok") << output();
    monitor("click PtButtonSaveMonitoringYes");  // the program ends meanwhile
  }
  ASSERT_EQ(home("wait widget base1 blocked 0 20000"), "ok") << output();
  // The board is tcdhome's again: its interrupts enabled once more.
  const auto writes = intcsrWrites(home_pid);
  ASSERT_GT(writes.size(), writes_before) << slurp(root_ / "board.log");
  EXPECT_EQ(writes.back() & 0x80900u, 0x80900u);

  // Diagnostic: the protocol list, then the protocol started.
  ASSERT_EQ(home("key F1"), "ok");
  const int protocol = listPosition(home, "Transcranial basic");
  ASSERT_GT(protocol, 0) << home("get PtList_Protocol items");
  ASSERT_EQ(home("select PtList_Protocol " + std::to_string(protocol)), "ok");
  const size_t writes_before_diag = intcsrWrites(home_pid).size();
  ASSERT_EQ(home("key Return"), "ok");
  {
    Driver diag(socket("tcddiag"));
    ASSERT_EQ(diag("wait widget doppler realized 1 20000"), "ok") << output();
    EXPECT_EQ(diag("get doppler window_title"), "ok Transcranial basic");
    EXPECT_EQ(home("get base1 blocked"), "ok 1");
    // Vessel by vessel: acquired, frozen (space), stored with Save & Next.
    for (int k = 1; k <= kProtocolVessels; ++k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(diag("wait widget PtProgressProto gauge_value " + std::to_string(k) + " 10000"), "ok");
      ASSERT_EQ(diag("wait pulse 200 20000").rfind("ok", 0), 0u) << output();
      ASSERT_EQ(diag("key space"), "ok");
      ASSERT_EQ(diag("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
      ASSERT_EQ(diag("click PtButtonFreezeSaveDopp"), "ok");
    }
    // Past the last vessel the examination ends: the review opens.
    EXPECT_EQ(diag("answer 1"), "ok");
    ASSERT_EQ(diag("wait widget presentation realized 1 20000"), "ok") << output();
    for (int k = 0; k < kProtocolVessels; ++k)
      EXPECT_TRUE(fs::exists(root_ / ("home/RestoreExam/file_vaisseau" + std::to_string(k)))) << k;
    // Saved whole (with its vessel files) from the review's save button,
    // then left by the review's quit, which has nothing more to ask (the
    // program ends before its driver replies).
    ASSERT_EQ(diag("click PtButtonSaveP"), "ok");
    ASSERT_EQ(diag("wait widget Dialog_save_exam realized 1 10000"), "ok");
    ASSERT_EQ(diag("click PtToggleButtonExamFull"), "ok");
    ASSERT_EQ(diag("click PtButtonSaveExamOK"), "ok");
    ASSERT_TRUE(poll(diag, "get Dialog_save_exam realized", "error no Dialog_save_exam.realized")) << output();
    diag("click PtButtonExitPres");
  }
  ASSERT_EQ(home("wait widget base1 blocked 0 20000"), "ok") << output();
  const auto writes_after_diag = intcsrWrites(home_pid);
  ASSERT_GT(writes_after_diag.size(), writes_before_diag);
  EXPECT_EQ(writes_after_diag.back() & 0x80900u, 0x80900u);

  // Alt+q ends tcdhome.
  home("key q alt");
  home.disconnect();
  EXPECT_EQ(waitHomeExit(10s), 0) << output();

  // The examination is in the exam index under the patient of the day, and
  // its file and vessel folder in the archive folder.
  const auto cards = examIndex();
  ASSERT_EQ(cards.size(), 2u);
  const auto of = [&](const std::string& prefix) {
    for (const FichePatient& c : cards)
      if (std::string(c.fileExam, strnlen(c.fileExam, sizeof c.fileExam)).rfind(prefix, 0) == 0) return c;
    ADD_FAILURE() << "no examination " << prefix << "... in the index";
    return FichePatient{};
  };
  const FichePatient monitoring = of("monit");
  EXPECT_STREQ(monitoring.Name, "DURAND");
  EXPECT_STREQ(monitoring.protocolName, "TC bilateral monitoring");
  EXPECT_EQ(monitoring.typeExam, 2u);
  const std::string monitoring_file(monitoring.fileExam, strnlen(monitoring.fileExam, sizeof monitoring.fileExam));
  EXPECT_TRUE(fs::is_regular_file(root_ / "home/ArchiveExam" / monitoring_file)) << monitoring_file;
  // The recording's buffer folder holds its spectra.
  const fs::path buffers = root_ / "home/ArchiveExam" / ("rep_" + monitoring_file);
  ASSERT_TRUE(fs::is_directory(buffers)) << monitoring_file;
  uintmax_t stored = 0;
  for (const auto& e : fs::directory_iterator(buffers)) stored += e.is_regular_file() ? e.file_size() : 0;
  EXPECT_GT(stored, 0u) << buffers;
  const FichePatient diagnostic = of("fdiag");
  EXPECT_STREQ(diagnostic.Name, "DURAND");
  EXPECT_STREQ(diagnostic.userName, "Martin");
  EXPECT_STREQ(diagnostic.protocolName, "Transcranial basic");
  EXPECT_EQ(diagnostic.typeExam, 6u);  // a full examination
  const std::string file(diagnostic.fileExam, strnlen(diagnostic.fileExam, sizeof diagnostic.fileExam));
  EXPECT_EQ(file.rfind("fdiag", 0), 0u) << file;
  EXPECT_TRUE(fs::is_regular_file(root_ / "home/ArchiveExam" / file)) << file;
  EXPECT_TRUE(fs::exists(root_ / "home/ArchiveExam" / ("rep_" + file) / "file_vaisseau5")) << file;
}

}  // namespace
