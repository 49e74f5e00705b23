// Test helper: a device root ready for the tcddiag program started as a
// process (protocol folder, restore copy as working set), a three-vessel
// protocol to walk, the board's columns counted from its log, the walk to
// the review and the full save, and what independent tools read of the
// files the program wrote.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <regex>
#include <string>
#include <thread>
#include <utility>

#include "common/records/fiche_patient.h"
#include "diag/exam/working_set.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/tcddiag_process.h"

class ProgramRootTest : public DiagRootTest {
 protected:
  void SetUp() override {
    DiagRootTest::SetUp();
    std::filesystem::create_directories(dev("/home/listProto"));
    mode_archive = 1;
    setWorkingSetDir(DIR_RESTORE_EXAM);
  }

  // The patient of the day and the operator of the examinations, with the
  // archive folder the saves write to.
  void writePatientAndUser() {
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    FichePatient patient{};
    std::strcpy(patient.Name, "DURAND");
    std::strcpy(patient.FirstName, "Marie");
    patient.dateExam = 20261212;
    writeFichePatient(&patient);
    FicheUser user{};
    std::strcpy(user.NameSection, "user1");
    std::strcpy(user.Name, "Martin");
    std::strcpy(user.FirstName, "Claire");
    writeUserInFileInit(&user);
  }

  // Right and left MCA, then the basilar artery (no side).
  void writeThreeVesselProtocol() {
    writeProtocol("Three", "three.pro", {{"MCA", SIDE_RIGHT}, {"MCA", SIDE_LEFT}, {"BA", SIDE_NONE}});
  }
  // Right and left MCA, ACA and PCA: three rows of the review.
  void writeSixVesselProtocol() {
    writeProtocol("Six", "six.pro",
                  {{"MCA", SIDE_RIGHT}, {"MCA", SIDE_LEFT}, {"ACA", SIDE_RIGHT}, {"ACA", SIDE_LEFT},
                   {"PCA", SIDE_RIGHT}, {"PCA", SIDE_LEFT}});
  }
  void writeProtocol(const char* name, const char* file, std::initializer_list<std::pair<const char*, int>> vessels) {
    Exam e;
    std::strcpy(e.head.name, name);
    for (const auto& [vessel, side] : vessels) e.vessels.emplace_back(create_exam(vessel, side));
    for (auto& v : e.vessels) {
      v->param.probefrequency = 2;
      v->param.resolcode = 4;
      v->param.version = 2;
      v->param.depth = 50;
      v->param.gate = 10;
      v->param.pulse = 1;
    }
    e.head.nb_vaisseau = static_cast<uint32_t>(e.vessels.size());
    const std::string path = std::string("/home/listProto/") + file;
    FILE* out = std::fopen(dev(path).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(saveProto(&e, out), 0);
    std::fclose(out);
    writeFile("/home/config/listProto", std::string(name) + "|" + path + "\n");
  }

  static int columns(const tcddiag_process::Program& p) {
    int n = 0;
    for (const auto& l : tcddiag_process::parseLog(p.boardLog())) n += l.source == "board" && l.kind == "column";
    return n;
  }
  // Stretches of columns the board dropped because the host left its queue
  // full (a starved machine): what the host received is then not the board's flow.
  static int overruns(const tcddiag_process::Program& p) {
    int n = 0;
    for (const auto& l : tcddiag_process::parseLog(p.boardLog())) n += l.source == "board" && l.kind == "overrun";
    return n;
  }
  // Waits until the board delivered `more` columns past `from`.
  static bool waitColumns(const tcddiag_process::Program& p, int from, int more) {
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (columns(p) < from + more && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return columns(p) >= from + more;
  }

  // Waits until the program has taken `more` columns, counted by the pulse
  // each one sends its window: what the board produced a starved host may
  // not have received (it drops what its queue cannot hold).
  static bool waitReceived(tcddiag_process::Program& p, int more) {
    return p.driver("wait pulse " + std::to_string(more) + " 30000").rfind("ok", 0) == 0;
  }

  // The current vessel acquired until the program has taken `count` columns of
  // it, then frozen, with no column lost on the way: a vessel from which
  // the board dropped columns is acquired again (Redo), at most ten times.
  // False when no attempt came whole.
  static bool acquireWhole(tcddiag_process::Program& p, int count) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      const int dropped = overruns(p);
      if (!waitReceived(p, count) || p.driver("key space") != "ok") return false;
      if (overruns(p) == dropped) return true;
      if (p.driver("key F1") != "ok") return false;
    }
    return false;
  }

  // The protocol's vessels (three unless told) acquired and stored (the
  // first once the program has taken `firstColumns` columns of it, with
  // none lost, the others 200); the end question answered Yes.
  static void walkToReview(tcddiag_process::Program& p, int firstColumns = 200, int vessels = 3) {
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    for (int k = 0; k < vessels; ++k) {
      SCOPED_TRACE(k);
      if (k == 0) {
        ASSERT_TRUE(acquireWhole(p, firstColumns)) << p.output();
      } else {
        ASSERT_TRUE(waitReceived(p, 200)) << p.output();
        EXPECT_EQ(p.driver("key space"), "ok");
      }
      EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    }
    EXPECT_EQ(p.driver("answer 1"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  }

  // A driver command that opens a window, and the wait until it stands.
  static void openWith(tcddiag_process::Program& p, const std::string& command, const std::string& window) {
    EXPECT_EQ(p.driver(command), "ok");
    ASSERT_EQ(p.driver("wait widget " + window + " realized 1 30000"), "ok") << p.output();
  }

  // From the Doppler window of a live examination saved in no form: Escape
  // hands it to the review, whose quit asks about the preview pages first
  // (answered No), then about the full examination: `question` is that
  // question as the driver gives it, left open.
  static void quitUpToTheLastQuestion(tcddiag_process::Program& p, std::string& question) {
    EXPECT_EQ(p.driver("key Escape"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("click PtButtonExitPres"), "ok");
    ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(tcddiag_process::oneLine(p.driver("get PtLabelSaveExamMessage text_string")),
              "ok Preview only not saved. Would you like to save it ?");
    EXPECT_EQ(p.driver("click PtButtonSaveExamNo"), "ok");
    ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
    question = p.driver("get PtLabelSaveExamMessage text_string");
    EXPECT_EQ(tcddiag_process::oneLine(question),
              "ok Full examination not saved. Would you like to save it before closing ?");
  }

  // From the review: the examination saved with its vessel files, then the
  // quit, which asks nothing more; the archive's name, empty when none was
  // written.
  static std::string saveFullAndQuit(tcddiag_process::Program& p) {
    EXPECT_EQ(p.driver("click PtButtonSaveP"), "ok");
    EXPECT_EQ(p.driver("wait widget Dialog_save_exam realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("click PtToggleButtonExamFull"), "ok");
    EXPECT_EQ(p.driver("click PtButtonSaveExamOK"), "ok");
    // The program ends before the driver replies.
    p.driver("click PtButtonExitPres");
    EXPECT_EQ(p.waitExit(), 0) << p.output();
    return savedName(p.output(), kFullExamName);
  }

  // From the review: the save dialog opened, `onDialog` run on it (the kind
  // chosen or checked), the save validated and the dialog gone; then the
  // program told to quit. `name` is the archive's name the save printed.
  static void saveAndQuit(tcddiag_process::Program& p, const std::function<void()>& onDialog, std::string& name) {
    EXPECT_EQ(p.driver("click PtButtonSaveP"), "ok");
    ASSERT_EQ(p.driver("wait widget Dialog_save_exam realized 1 30000"), "ok") << p.output();
    onDialog();
    EXPECT_EQ(p.driver("click PtButtonSaveExamOK"), "ok");
    EXPECT_NE(p.driver("get Dialog_save_exam realized"), "ok 1");
    p.driver("quit 0");
    EXPECT_EQ(p.waitExit(), 0);
    name = savedName(p.output());
    ASSERT_FALSE(name.empty()) << p.output();
  }

  // The name of a full examination's archive.
  static constexpr const char* kFullExamName = R"(fdiag\d{6}_\d{6})";
  // The archive name a save printed ("exam save:/home/ArchiveExam/<name>"),
  // the name matching `name`; empty when none.
  static std::string savedName(const std::string& output, const char* name = R"(\S+)") {
    std::smatch m;
    const std::regex saved(std::string("exam save:/home/ArchiveExam/(") + name + ")");
    return std::regex_search(output, m, saved) ? m[1].str() : std::string();
  }

  // A command's standard output (its standard error dropped).
  static std::string shell(const std::string& cmd) {
    std::string out;
    if (FILE* f = popen((cmd + " 2>/dev/null").c_str(), "r")) {
      char buf[512];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
      pclose(f);
    }
    return out;
  }
  static int pdfPages(const std::string& pdf) {
    const std::string info = shell("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // A print selection answered with a file: the job ends with the file.
  static bool printedTo(const std::string& pdf) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(pdf) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(pdf);
  }
};
