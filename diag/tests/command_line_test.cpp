/*
 * Checks the program's start arguments in two stages: a table compares what parseDiagCommandLine
 * returns for a given argv, and a fixture test hands such results to applyDiagCommandLine and
 * reads the globals it leaves. The fixture test loads an archive it has first written under the
 * temporary device root, so the base SetUp must run before a path is used. Those globals outlive a
 * test, which is why the fixture puts several of them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/display/spectre_image.h"
#include "common/records/fiche_patient.h"
#include "diag/files/exam_file.h"
#include "diag/startup/command_line.h"
#include "diag/startup/start.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"

namespace {

struct Case {
  std::vector<const char*> argv;
  bool ok;
  int mode;
  std::string name;
  const char* directory;  // nullptr: the default stays
  const char* message;
};

TEST(DiagCommandLine, Table) {
  // Named strings, because the table keeps their c_str() pointers and the loop reads them later.
  const std::string long_name(60, 'p');
  const std::string long_dir(130, 'd');
  const std::string dir100(100, 'd');
  // The long rows show the cuts: a 60-character name gives 50 in mode 1, a 22-character one gives
  // 20 in mode 2, and a 130-character directory gives 100.
  const Case cases[] = {
      {{"tcddiag"}, false, 0, "", nullptr, "missing arguments to launch tcddiag..."},
      {{"tcddiag", "1"}, false, 0, "", nullptr, "missing arguments to launch tcddiag..."},
      {{"tcddiag", "1", "Carotid"}, true, 1, "Carotid", nullptr, ""},
      {{"tcddiag", "1", "saveExam"}, true, 1, "saveExam", nullptr, ""},
      {{"tcddiag", "2", "exam240101_101010"}, true, 2, "exam240101_101010", nullptr, ""},
      {{"tcddiag", "2", "fdiag240101_1010101234", "/media/usb"}, true, 2, "fdiag240101_10101012", "/media/usb", ""},
      {{"tcddiag", "1", long_name.c_str()}, true, 1, std::string(50, 'p'), nullptr, ""},
      {{"tcddiag", "1", "P", long_dir.c_str()}, true, 1, "P", dir100.c_str(), ""},
      {{"tcddiag", "1", "P", nullptr}, true, 1, "P", nullptr, "argv[3] == NULL !!"},
      {{"tcddiag", "3", "x"}, false, 3, "", nullptr, "error reading mode_archive"},
      {{"tcddiag", "new", "x"}, false, 0, "", nullptr, "error reading mode_archive"},
      {{"tcddiag", "1", "P", "/dir", "extra"}, true, 1, "P", nullptr, ""},
  };
  for (const auto& c : cases) {
    // The count is the vector's size, so a nullptr written in a row is an argument of its own:
    // that row passes 4.
    auto cl = parseDiagCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    std::string what = std::to_string(c.argv.size()) + " args";
    EXPECT_EQ(cl.ok, c.ok) << what;
    EXPECT_EQ(cl.message, c.message) << what;
    // A refused row is compared by ok and message alone; its mode, such as the 3, is not checked.
    if (!c.ok) continue;
    EXPECT_EQ(cl.mode, c.mode) << what;
    EXPECT_EQ(cl.name, c.name) << what;
    EXPECT_EQ(cl.has_directory, c.directory != nullptr) << what;
    if (c.directory) {
      EXPECT_EQ(cl.directory, c.directory) << what;
    }
  }
}

// Carrying the command line out: the archive directory of a fourth
// argument, the default one otherwise.
class ApplyCommandLineTest : public DiagRootTest {
 protected:
  // The program starts on its first vessel; a test before may have left
  // another current, past the end of the archive opened here.
  void SetUp() override {
    DiagRootTest::SetUp();
    savedIndex_ = index_exam_current;
    index_exam_current = 0;
  }
  void TearDown() override {
    // Freed and then cleared, so that the next test does not start with a pointer to a deleted
    // examination.
    freeProto(proto_Archive);
    proto_Archive = nullptr;
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    mode_archive = 1;
    index_exam_current = savedIndex_;
    DiagRootTest::TearDown();
  }
  int savedIndex_ = 0;
};

TEST_F(ApplyCommandLineTest, ArchiveDirectoryOfTheFourthArgument) {
  std::filesystem::create_directories(dev("/home/Other"));
  Exam exam;
  std::strcpy(exam.head.name, "Carotid");
  exam.vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
  exam.vessels[0]->param.resolcode = 7;
  exam.vessels[0]->v.acquired = 1;
  std::strcpy(exam.vessels[0]->v.file_name, "file_vaisseau0");
  exam.patient = std::make_shared<FichePatient>();
  std::strcpy(exam.patient->fileExam, "fdiag1");
  ASSERT_EQ(saveProtoExamFile(&exam, "/home/Other/fdiag1", SAVE_MODE_EXAM), 0);

  // Without a directory the name is looked for in /home/ArchiveExam, where no fdiag1 exists.
  const char* three[] = {"tcddiag", "2", "fdiag1"};
  EXPECT_EQ(applyDiagCommandLine(parseDiagCommandLine(3, three)), -1);
  EXPECT_STREQ(pathname_exam, "/home/ArchiveExam");

  std::filesystem::create_directories(dev("/home/Other/rep_fdiag1"));
  writeFile("/home/Other/rep_fdiag1/file_vaisseau0", "v");
  // Cleared so that the 7 expected at the end can come only from the loaded vessel's resolcode.
  resol_M1[0] = 0;
  const char* four[] = {"tcddiag", "2", "fdiag1", "/home/Other"};
  ASSERT_EQ(applyDiagCommandLine(parseDiagCommandLine(4, four)), 0);
  EXPECT_STREQ(pathname_exam, "/home/Other");
  EXPECT_STREQ(name_archive, "fdiag1");
  EXPECT_EQ(mode_archive, 2);
  EXPECT_EQ(flag_archive, 2);
  ASSERT_NE(proto_Archive, nullptr);
  EXPECT_STREQ(proto_Archive->head.name, "Carotid");
  EXPECT_EQ(resol_M1[0], 7);
}

}  // namespace
