// Saving and leaving in the program itself, headless on the simulated board:
// a three-vessel examination handed over to the review and saved in full,
// found in the exam index and opened again with "tcddiag 2"; the leave
// question answered by a script; the board left neutral at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include "common/records/fiche_patient.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/program_root.h"
#include "diag/tests/stored_exam.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using namespace std::chrono_literals;
using diagtest::dumpIndex;
using diagtest::readBack;
using tcddiag_process::LogLine;
using tcddiag_process::parseLog;
using tcddiag_process::Program;

constexpr uint32_t kCmdConfigSonde = 32, kCmdSound = 49;

class TcddiagSaveTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
  }

  static bool waitColumns(const Program& p, int more) { return ProgramRootTest::waitColumns(p, columns(p), more); }

  // The board after the program's end: loudspeaker and probe off, then the
  // bridge's interrupts off, and no column after that.
  static void expectNeutralBoard(const Program& p) {
    const auto log = parseLog(p.boardLog());
    int sound_off = -1, probe_off = -1, intcsr = -1;
    for (size_t i = 0; i < log.size(); ++i) {
      const LogLine& l = log[i];
      if (l.source != "board") continue;
      if (l.kind == "frame" && l.fields[1] == kCmdSound) sound_off = l.fields[2] == 0 ? int(i) : -1;
      if (l.kind == "frame" && l.fields[1] == kCmdConfigSonde) probe_off = l.fields[2] == 0 ? int(i) : -1;
      if (l.kind == "reg" && l.fields[1] == 0x68) intcsr = l.fields[2] == 0 ? int(i) : -1;
    }
    ASSERT_GE(sound_off, 0) << "loudspeaker left on";
    ASSERT_GT(probe_off, sound_off) << "probe left on";
    ASSERT_GT(intcsr, probe_off) << "interrupts left on";
    for (size_t i = static_cast<size_t>(intcsr) + 1; i < log.size(); ++i)
      EXPECT_NE(log[i].kind, "column") << "columns after the end";
  }

  // The full examination's name printed by the save.
  static std::string savedName(const std::string& output) { return ProgramRootTest::savedName(output, kFullExamName); }
};

TEST_F(TcddiagSaveTest, ThreeVesselsSavedInFullFoundInTheIndexAndOpenedAgain) {
  std::string name;
  {
    Program p(root_, {"1", "Three"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(waitColumns(p, 200)) << p.output();
      EXPECT_EQ(p.driver("key space"), "ok");
      EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
    }
    // The end-of-protocol question: Yes hands the examination to the review.
    EXPECT_EQ(p.driver("answer 1"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();

    // The review's save: the full examination.
    EXPECT_EQ(p.driver("click PtButtonSaveP"), "ok");
    ASSERT_EQ(p.driver("wait widget Dialog_save_exam realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtToggleButtonExamFull text_string"), "ok Full examination (FDIAG)");
    EXPECT_EQ(p.driver("click PtToggleButtonExamFull"), "ok");
    EXPECT_EQ(p.driver("click PtButtonSaveExamOK"), "ok");
    EXPECT_NE(p.driver("get Dialog_save_exam realized"), "ok 1");

    // Saved: the dialog marks the kind.
    EXPECT_EQ(p.driver("key s ctrl"), "ok");
    ASSERT_EQ(p.driver("wait widget Dialog_save_exam realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtToggleButtonExamFull text_string"), "ok Full examination (FDIAG) OK");
    EXPECT_EQ(p.driver("click PtButtonCancelSaveExam"), "ok");

    // Quitting the review: the full examination holds the review pages too,
    // nothing is left to ask about. The program ends before the driver replies.
    p.driver("click PtButtonExitPres");
    EXPECT_EQ(p.waitExit(), 0) << p.output();
    EXPECT_EQ(p.output().find("not saved. Would you like"), std::string::npos) << p.output();
    expectNeutralBoard(p);
    // The console is read once the program has ended (it is buffered).
    name = savedName(p.output());
    ASSERT_FALSE(name.empty()) << p.output();
  }

  // The file, its vessel files and its index entry.
  auto saved = readBack("/home/ArchiveExam/" + name);
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved->head.name, "Three");
  EXPECT_EQ(saved->patient->typeExam, 6u);
  EXPECT_EQ(std::string(saved->patient->Name), "DURAND");
  EXPECT_EQ(std::string(saved->patient->userName), "Martin");
  ASSERT_EQ(saved->vessels.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(saved->vessels[k]->v.acquired, 1) << k;
    EXPECT_EQ(readFile("/home/ArchiveExam/rep_" + name + "/" + vesselFileName(k)),
              readFile(std::string(DIR_RESTORE_EXAM) + "/" + vesselFileName(k)))
        << k;
  }
  const std::string index = dumpIndex();
  EXPECT_NE(index.find(name), std::string::npos) << index;
  EXPECT_NE(index.find("DURAND"), std::string::npos) << index;

  // Opened again: the examination comes back with its vessel files.
  {
    Program p(root_, {"2", name});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get doppler window_title"), "ok Three");
    EXPECT_NE(p.output().find("flag_archive = 2"), std::string::npos) << p.output();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(readFile(std::string(DIR_REVIEW_EXAM) + "/" + vesselFileName(k)),
                readFile("/home/ArchiveExam/rep_" + name + "/" + vesselFileName(k)))
          << k;
    // Already saved in full: quitting from the review asks nothing.
    EXPECT_EQ(p.driver("key Escape"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
    p.driver("click PtButtonExitPres");
    EXPECT_EQ(p.waitExit(), 0) << p.output();
    EXPECT_EQ(p.output().find("not saved. Would you like"), std::string::npos) << p.output();
  }
  auto restored = readBack(FILE_RESTORE_EXAM);
  ASSERT_NE(restored, nullptr);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const Vessel& a = *saved->vessels[k];
    const Vessel& b = *restored->vessels[k];
    EXPECT_STREQ(a.v.name, b.v.name);
    EXPECT_EQ(std::memcmp(&a.param, &b.param, sizeof a.param), 0);
    ASSERT_EQ(a.blocks.size(), b.blocks.size());
    for (int i = FIRST_BLOCK_STORED; i < NB_BLOCKS_VESSEL; ++i)
      ASSERT_EQ(std::memcmp(&a.blocks[i], &b.blocks[i], sizeof a.blocks[i]), 0) << "block " << i;
  }
}

TEST_F(TcddiagSaveTest, LeaveQuestionOnQuitting) {
  struct Case {
    const char* button;
    int exit_status;  // -1: the program stays
    bool saved;
  };
  const Case cases[] = {
      {"PtButtonSaveExamYes", 0, true},
      {"PtButtonSaveExamNo", 0, false},
      {"PtButtonSaveExamCancel", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    std::filesystem::remove_all(dev("/home/ArchiveExam"));
    std::filesystem::create_directories(dev("/home/ArchiveExam"));
    Program p(root_, {"1", "Three"});
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    ASSERT_TRUE(waitColumns(p, 200)) << p.output();
    // Frozen, then handed to the review (which stores the vessel) and quit:
    // the preview pages first, then the full examination.
    EXPECT_EQ(p.driver("key space"), "ok");
    std::string question;
    ASSERT_NO_FATAL_FAILURE(quitUpToTheLastQuestion(p, question));
    // Wrapped at a word: the question mark never stands alone on a line.
    EXPECT_EQ(question.find("\\n?"), std::string::npos) << question;
    p.driver(std::string("click ") + c.button);
    if (c.exit_status >= 0) {
      EXPECT_EQ(p.waitExit(), c.exit_status) << p.output();
      expectNeutralBoard(p);
    } else {
      EXPECT_NE(p.driver("get save_exam realized"), "ok 1");
      EXPECT_EQ(p.driver("get presentation realized"), "ok 1");
      // Quit again, saving neither.
      EXPECT_EQ(p.driver("click PtButtonExitPres"), "ok");
      EXPECT_EQ(p.driver("click PtButtonSaveExamNo"), "ok");
      ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
      p.driver("click PtButtonSaveExamNo");
      EXPECT_EQ(p.waitExit(), 0) << p.output();
    }
    EXPECT_EQ(savedName(p.output()).empty(), !c.saved) << p.output();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dev("/home/ArchiveExam"))) files += e.is_regular_file();
    EXPECT_EQ(files, c.saved ? 1 : 0);
  }
}

}  // namespace
