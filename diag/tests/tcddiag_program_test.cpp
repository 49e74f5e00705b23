// The tcddiag program itself, started headless on the simulated board in a
// device root of its own: the command lines that end it, a live protocol, the
// restore copy and stored examinations, and the end on SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "common/records/fiche_patient.h"
#include "diag/exam/working_set.h"
#include "diag/files/exam_file.h"
#include "diag/files/proto_file.h"
#include "diag/files/vessel_file.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using namespace std::chrono_literals;
using tcddiag_process::LogLine;
using tcddiag_process::parseLog;
using tcddiag_process::Program;

class TcddiagProgramTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    // The program runs with the long ring; its vessel files are read back
    // here with the same length, whatever an earlier test left.
    saved_length_ = buff_spectre_length;
    buff_spectre_length = BUFF_SPECTRE_MAX;
  }
  void TearDown() override {
    buff_spectre_length = saved_length_;
    ProgramRootTest::TearDown();
  }
  int saved_length_ = 0;

  static std::unique_ptr<Exam> exam(const char* name, const char* file_name, bool acquired) {
    auto e = std::make_unique<Exam>();
    std::strcpy(e->head.name, name);
    for (int s : {SIDE_RIGHT, SIDE_LEFT}) e->vessels.emplace_back(create_exam("MCA", s));
    for (auto& v : e->vessels) {
      v->param.probefrequency = 2;
      v->param.resolcode = 4;
      v->param.version = 2;
    }
    if (acquired) {
      e->vessels[0]->v.acquired = 1;
      std::strcpy(e->vessels[0]->v.file_name, "file_vaisseau0");
      e->vessels[0]->blocks.resize(NB_BLOCKS_VESSEL);
    }
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->fileExam, file_name);
    std::strcpy(patient->Name, "Doe");
    patient->typeExam = 2;
    e->patient = patient;
    e->user = std::make_shared<FicheUser>();
    return e;
  }

  void writeProtocol() {
    auto e = exam("Carotid", "", false);
    FILE* out = std::fopen(dev("/home/listProto/carotid.pro").c_str(), "wb");
    ASSERT_EQ(saveProto(e.get(), out), 0);
    std::fclose(out);
    writeFile("/home/config/listProto", "Carotid|/home/listProto/carotid.pro\n");
  }

  // Ends the running program with SIGTERM and checks it left the board quiet.
  static void endWithSigterm(Program& p) {
    ASSERT_TRUE(p.signal(SIGTERM));
    EXPECT_EQ(p.waitExit(), 255);
    EXPECT_NE(p.output().find("sortie erreur 15"), std::string::npos) << p.output();
    const auto log = parseLog(p.boardLog());
    int enabled = -1, last = -1;
    for (size_t i = 0; i < log.size(); ++i) {
      const auto& l = log[i];
      if (l.source != "board" || l.kind != "reg" || l.fields[1] != 0x68) continue;
      if (l.fields[2] == 0x80900) enabled = static_cast<int>(i);
      last = static_cast<int>(i);
    }
    ASSERT_GE(enabled, 0) << "interrupts never enabled";
    ASSERT_GT(last, enabled);
    EXPECT_EQ(log[last].fields[2], 0u) << "interrupts left on";
    // The board's own clock may still log a column or two until the process
    // is gone; the host itself touches nothing more.
    for (size_t i = static_cast<size_t>(last) + 1; i < log.size(); ++i)
      for (const char* host : {"reg", "doorbell", "frame"}) EXPECT_NE(log[i].kind, host) << "host access after the end";
  }
};

TEST_F(TcddiagProgramTest, CommandLinesThatEndTheProgram) {
  writeProtocol();
  writeFile("/home/ArchiveExam/exam_bad", "not an examination");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "missing arguments to launch tcddiag..."},
      {{"1"}, "missing arguments to launch tcddiag..."},
      {{"3", "Carotid"}, "error reading mode_archive"},
      {{"x", "Carotid"}, "error reading mode_archive"},
      {{"1", "Carotids"}, "error open protocol file"},
      {{"1", "saveExam"}, "error open protocol file"},  // no restore copy
      {{"2", "exam_missing"}, "File view open problem"},
      {{"2", "exam_bad"}, "error load exam DIAG !!"},
  };
  for (const auto& c : cases) {
    Program p(root_, c.args);
    ASSERT_GT(p.pid(), 0);
    EXPECT_EQ(p.waitExit(), 255) << c.message;
    EXPECT_NE(p.output().find(c.message), std::string::npos) << p.output();
  }
}

TEST_F(TcddiagProgramTest, LiveProtocolStartsAndEndsOnSigterm) {
  writeProtocol();
  Program p(root_, {"1", "Carotid"});
  ASSERT_GT(p.pid(), 0);
  EXPECT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get doppler window_title"), "ok Carotid");
  // The launched vessel shows its gain: the probe record's default 12.
  EXPECT_EQ(p.driver("get PtGaugeGainDopp gauge_value"), "ok 12");
  EXPECT_EQ(p.driver("get PtLabelGainValue text_string"), "ok 12");
  EXPECT_EQ(p.driver("get presentation realized"), "error no presentation.realized");

  // The keyboard micro-controller: reset, auto-detect, volume (the pauses
  // between them are not timed here: the log has the reader's times).
  // The bytes follow each other with pauses: wait for the third, which a
  // loaded machine may write after the window shows.
  std::vector<LogLine> keys;
  const auto until = std::chrono::steady_clock::now() + 30s;
  for (;;) {
    keys.clear();
    for (const auto& l : parseLog(p.boardLog()))
      if (l.source == "keyboard" && l.kind == "byte") keys.push_back(l);
    if (keys.size() >= 3u || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0].fields[0], 0x50u);
  EXPECT_EQ(keys[1].fields[0], 0x51u);
  EXPECT_EQ(keys[2].fields[0], 0x20u + 6);
  endWithSigterm(p);
}

TEST_F(TcddiagProgramTest, AcquiresFreezesAndStoresTheFirstVessel) {
  writeProtocol();
  Program p(root_, {"1", "Carotid"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // Live: the board delivers columns.
  const auto columns = [&] {
    int n = 0;
    for (const auto& l : parseLog(p.boardLog())) n += l.source == "board" && l.kind == "column";
    return n;
  };
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (columns() < 200 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  ASSERT_GE(columns(), 200) << p.output();
  // The host may lag the board on a loaded machine: freeze only once the
  // GUI has had the columns' pulses, so 200 columns are really acquired.
  ASSERT_EQ(p.driver("wait pulse 200 30000").rfind("ok", 0), 0u) << p.output();
  // Freeze, then Save & Next: the vessel is stored and the next one acquired.
  EXPECT_EQ(p.driver("key space"), "ok");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  EXPECT_EQ(p.driver("key space"), "ok");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
  EXPECT_EQ(p.driver("call noSuchCallback"), "error no callback noSuchCallback");
  endWithSigterm(p);

  // The restore copy names the stored vessel and holds its block table.
  FILE* in = std::fopen(dev(FILE_RESTORE_EXAM).c_str(), "rb");
  ASSERT_NE(in, nullptr) << p.output();
  std::unique_ptr<Exam> stored(loadProtoExam(in));
  std::fclose(in);
  ASSERT_NE(stored, nullptr);
  EXPECT_STREQ(stored->head.name, "Carotid");
  ASSERT_EQ(stored->vessels.size(), 2u);
  Vessel* vessel = stored->vessels[0].get();
  EXPECT_EQ(vessel->v.acquired, 1);
  EXPECT_STREQ(vessel->v.file_name, "file_vaisseau0");
  ASSERT_EQ(vessel->blocks.size(), static_cast<size_t>(NB_BLOCKS_VESSEL));
  // Frozen on the last page: block b shows column first_displayed_col + b;
  // only acquired columns (first valid one to the ring end) give a spectrum
  // (beat markers may still point back into earlier blocks), and the file
  // keeps the blocks from FIRST_BLOCK_STORED on.
  const int first_valid = vessel->v.first_valid_col;
  const int first_shown = vessel->v.first_displayed_col;
  EXPECT_EQ(first_shown, buff_spectre_length - NB_BLOCKS_VESSEL);
  ASSERT_LE(first_valid, buff_spectre_length - 200);
  const auto nonZero = [](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return std::any_of(b, b + n, [](uint8_t x) { return x != 0; });
  };
  for (int b = 0; b < NB_BLOCKS_VESSEL; ++b)
    EXPECT_EQ(nonZero(vessel->blocks[static_cast<size_t>(b)].w, 256),
              b >= FIRST_BLOCK_STORED && first_shown + b >= first_valid)
        << "block " << b << ", first shown " << first_shown << ", first valid " << first_valid;
  EXPECT_EQ(stored->vessels[1]->v.acquired, 0);

  // The vessel file fills the rings from its first valid column on.
  initRingTables();
  clearRings();
  ASSERT_EQ(loadImageInFile(vessel), 0) << p.output();
  ASSERT_GE(num_last_colonne, 0);
  ASSERT_LT(num_last_colonne, buff_spectre_length);
  int filled = 0;
  for (int c = num_last_colonne; c < buff_spectre_length; ++c) filled += nonZero(bufferOrderBrut[c], SIZE_COLONNE_SPECTRE);
  EXPECT_GE(filled, 200 / 2) << "first valid column " << num_last_colonne;
}

TEST_F(TcddiagProgramTest, RestoreCopyAndStoredExaminations) {
  // The interrupted examination, and two stored ones: with and without the
  // folder of vessel files.
  auto interrupted = exam("Interrupted", "exam230102_090000", true);
  ASSERT_EQ(saveRestoreProto(interrupted.get()), 0);
  writeFile("/home/RestoreExam/file_vaisseau0", "interrupted");
  const std::string restore_before = readFile(FILE_RESTORE_EXAM);
  auto full = exam("Full", "fdiag230101_080000", true);
  ASSERT_EQ(saveProtoExamFile(full.get(), "/home/ArchiveExam/fdiag230101_080000", SAVE_MODE_FULL), 0);
  writeFile("/home/ArchiveExam/rep_fdiag230101_080000/file_vaisseau0", "archived");
  auto plain = exam("Plain", "exam230101_070000", true);
  ASSERT_EQ(saveProtoExamFile(plain.get(), "/home/ArchiveExam/exam230101_070000", SAVE_MODE_EXAM), 0);

  {
    // The stand-in vessel file is no vessel file: the message it gives is answered.
    Program p(root_, {"1", "saveExam"});
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get doppler window_title"), "ok Interrupted");
    endWithSigterm(p);
  }
  {
    Program p(root_, {"2", "fdiag230101_080000"});
    EXPECT_EQ(p.driver("answer 1"), "ok");
    EXPECT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get doppler window_title"), "ok Full");
    EXPECT_NE(p.output().find("flag_archive = 2"), std::string::npos);
    EXPECT_EQ(readFile("/home/ReviewExam/file_vaisseau0"), "archived");
    endWithSigterm(p);
  }
  {
    // Without vessel files only the review opens.
    Program p(root_, {"2", "exam230101_070000"});
    EXPECT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get doppler realized"), "error no doppler.realized");
    EXPECT_NE(p.output().find("loadExamProto OK"), std::string::npos);
    // The review of a file opened for reading: its header, no way back to
    // an examination, no operator change.
    EXPECT_EQ(p.driver("get PtLabelProtocolNamePres text_string"), "ok Plain");
    EXPECT_EQ(p.driver("get PtButtonReturntoExam blocked"), "ok 1");
    EXPECT_EQ(p.driver("get PtComboBoxUserPres blocked"), "ok 1");
    EXPECT_EQ(p.driver("get PtButtonSaveP blocked"), "ok 0");
    p.driver("quit 0");
    EXPECT_EQ(p.waitExit(), 0);
  }
  EXPECT_EQ(readFile(FILE_RESTORE_EXAM), restore_before);
  EXPECT_EQ(readFile("/home/RestoreExam/file_vaisseau0"), "interrupted");
}

}  // namespace
