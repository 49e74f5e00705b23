// Saving the examination: the three kinds and their names, the names moved
// on past existing examinations, the card and user checks, a failed save,
// the exam index, and a saved examination opened again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "common/examdb/patient_db.h"
#include "diag/save/save_dialog.h"
#include "diag/save/save_exam.h"
#include "diag/tests/save_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

using diagtest::dumpIndex;
using diagtest::readBack;

TEST_F(SaveExamTest, EachKindIsNamedOnItsFirstSaveAndKeepsItsName) {
  struct Case {
    int kind;
    const char* pattern;
    uint32_t type;
    bool folder;
  };
  const Case cases[] = {
      {KIND_EXAM, R"(exam\d{6}_\d{6})", 1, false},
      {KIND_SNAPSHOT, R"(event\d{6}_\d{6})", 3, false},
      {KIND_FULL, R"(fdiag\d{6}_\d{6})", 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(saveExamWithWait(c.kind), 1);
    EXPECT_EQ(getSavedState(c.kind), STATE_SAVED);
    const std::string name = nameOf(c.kind);
    EXPECT_TRUE(std::regex_match(name, std::regex(c.pattern))) << name;
    auto saved = readBack(archive(name));
    ASSERT_NE(saved, nullptr);
    const FichePatient& card = *saved->patient;
    EXPECT_EQ(field(card.fileExam, 20), name);
    EXPECT_EQ(card.typeExam, c.type);
    EXPECT_EQ(card.dateExam, todayDateExam());
    EXPECT_EQ(field(card.userName, 30), "Martin");
    EXPECT_EQ(field(card.protocolName, 50), "Carotid");
    EXPECT_EQ(field(saved->user->FirstName, 30), "Claire");
    EXPECT_EQ(saved->head.flag_exam_saved, 1);
    EXPECT_EQ(exists(archive("rep_" + name)), c.folder);
    if (c.folder) {
      EXPECT_EQ(readFile(archive("rep_" + name + "/file_vaisseau1")), "vessel one");
    }
    std::string index = dumpIndex();
    const size_t entries = count(index, name);
    EXPECT_GT(entries, 0u) << index;

    // Changed and saved again: the same name, the file rewritten, its index
    // entries replaced rather than added.
    setModifiedState();
    if (c.kind == KIND_SNAPSHOT) setSavedState(c.kind, STATE_MODIFIED);
    std::strcpy(proto_current->vessels[2]->v.remark, "changed");
    ASSERT_EQ(saveExamWithWait(c.kind), 1);
    EXPECT_EQ(nameOf(c.kind), name);
    if (c.kind != KIND_SNAPSHOT) {
      EXPECT_STREQ(readBack(archive(name))->vessels[2]->v.remark, "changed");
    }
    index = dumpIndex();
    EXPECT_EQ(count(index, name), entries) << index;
  }
  // Three kinds, three files.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dev("/home/ArchiveExam"))) files += e.is_regular_file();
  EXPECT_EQ(files, 3);
}

TEST_F(SaveExamTest, GeneratedNameMovesPastExistingExaminations) {
  const std::time_t t = 1700000000;  // any fixed instant
  struct Case {
    int kind;
    std::vector<std::string> existing;  // taken at t, t+1, ... as files ("rep_" prefix: folders)
    int expected_step;
  };
  const Case cases[] = {
      {KIND_EXAM, {}, 0},
      {KIND_EXAM, {"f", "f"}, 2},
      {KIND_EXAM, {"rep_"}, 0},  // a folder does not hold a preview examination's name
      {KIND_SNAPSHOT, {"f"}, 1},
      {KIND_FULL, {"f", "rep_", "f"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.existing) + " kind " + std::to_string(c.kind));
    std::filesystem::remove_all(dev("/home/ArchiveExam"));
    std::filesystem::create_directories(dev("/home/ArchiveExam"));
    for (size_t i = 0; i < c.existing.size(); ++i) {
      const std::string name = nameExamAt(c.kind, t + static_cast<std::time_t>(i));
      if (c.existing[i] == "f")
        writeFile(archive(name), "older examination");
      else
        std::filesystem::create_directories(dev(archive("rep_" + name)));
    }
    EXPECT_EQ(getNameExamFrom(c.kind, t), nameExamAt(c.kind, t + c.expected_step));
  }
  EXPECT_EQ(nameExamAt(0, t), "none");
}

TEST_F(SaveExamTest, FirstSaveNeverOverwritesAnOlderExaminationOrItsIndexEntry) {
  // A clock set back: the names of the coming seconds are taken already.
  const std::time_t now = std::time(nullptr);
  FichePatient older{};
  std::strcpy(older.Name, "OLDER");
  std::strcpy(older.FirstName, "Paul");
  ASSERT_EQ(init("/home/config"), 0);
  for (int s = -1; s <= 10; ++s) {
    const std::string name = nameExamAt(KIND_FULL, now + s);
    writeFile(archive(name), "older examination");
    std::strcpy(older.fileExam, name.c_str());
    ASSERT_EQ(add_patient2(&older), 0);
  }
  closeDB();
  const std::string before = dumpIndex();

  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  EXPECT_EQ(nameOf(KIND_FULL), nameExamAt(KIND_FULL, now + 11));
  for (int s = -1; s <= 10; ++s) {
    const std::string name = nameExamAt(KIND_FULL, now + s);
    EXPECT_EQ(readFile(archive(name)), "older examination");
    EXPECT_FALSE(exists(archive("rep_" + name)));
  }
  const std::string after = dumpIndex();
  EXPECT_EQ(count(after, "OLDER"), count(before, "OLDER")) << after;
  EXPECT_EQ(count(after, "DURAND"), 1u) << after;
}

TEST_F(SaveExamTest, IncompletePatientCardRunsTheCardProgramAndSavesNothing) {
  std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/fiche_patient", dev("/home/fiche_patient"));
  proto_current->patient->FirstName[0] = 0;

  // Cancelled card: the examination keeps its card, nothing is written.
  setenv("TCD_CARD_CANCEL", "1", 1);
  td::answer("1");
  EXPECT_EQ(saveExam(KIND_EXAM), 2);
  EXPECT_EQ(field(proto_current->patient->Name, 30), "DURAND");
  EXPECT_EQ(proto_current->patient->FirstName[0], 0);
  unsetenv("TCD_CARD_CANCEL");

  // Filled card: the examination takes the new patient, dated today; the
  // operator saves again.
  setenv("TCD_CARD_PATIENT", "BERNARD;Luc;1;2;1950", 1);
  td::answer("1");
  EXPECT_EQ(saveExam(KIND_EXAM), 2);
  EXPECT_EQ(field(proto_current->patient->Name, 30), "BERNARD");
  EXPECT_EQ(field(proto_current->patient->FirstName, 30), "Luc");
  EXPECT_EQ(proto_current->patient->dateExam, todayDateExam());
  EXPECT_TRUE(std::filesystem::is_empty(dev("/home/ArchiveExam")));
  EXPECT_EQ(getSavedState(KIND_EXAM), STATE_NEVER_SAVED);
  ASSERT_EQ(saveExam(KIND_EXAM), 1);

  // A card program that cannot start: nothing written, windows free.
  std::filesystem::remove(dev("/home/fiche_patient"));
  proto_current->patient->Name[0] = 0;
  td::answer("1");
  EXPECT_EQ(saveExam(KIND_FULL), 2);
  EXPECT_EQ(nameOf(KIND_FULL), "");
}

TEST_F(SaveExamTest, MissingUserSavesNothing) {
  CurrentUser = FicheUser{};
  td::answer("1");
  EXPECT_EQ(saveExamWithWait(KIND_FULL), 2);
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_NEVER_SAVED);
  EXPECT_TRUE(std::filesystem::is_empty(dev("/home/ArchiveExam")));
  EXPECT_FALSE(exists("/home/config/patient.db"));
}

TEST_F(SaveExamTest, FailedSaveLeavesTheKindAsItWas) {
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  const std::string name = nameOf(KIND_EXAM);
  const std::string file = readFile(archive(name));
  setModifiedState();
  ASSERT_EQ(getSavedState(KIND_EXAM), STATE_MODIFIED);

  // The archive directory is gone: the re-save fails and the kind stays
  // modified under its name.
  std::strcpy(pathname_exam, "/home/NoSuchDir");
  td::answer("1");  // the write-error alert
  EXPECT_EQ(saveExamWithWait(KIND_EXAM), -1);
  EXPECT_EQ(getSavedState(KIND_EXAM), STATE_MODIFIED);
  EXPECT_EQ(nameOf(KIND_EXAM), name);
  EXPECT_EQ(field(proto_current->patient->fileExam, 20), name);

  // Back: the next save rewrites the same file, no second examination.
  std::strcpy(pathname_exam, "/home/ArchiveExam");
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  EXPECT_EQ(nameOf(KIND_EXAM), name);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dev("/home/ArchiveExam"))) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  // A first full save whose vessel file is missing leaves no file, no
  // folder and no name.
  std::filesystem::remove(dev("/home/RestoreExam/file_vaisseau1"));
  td::answer("1");  // the write-error alert
  EXPECT_EQ(saveExamWithWait(KIND_FULL), -1);
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_NEVER_SAVED);
  EXPECT_EQ(nameOf(KIND_FULL), "");
  for (const auto& e : std::filesystem::directory_iterator(dev("/home/ArchiveExam")))
    EXPECT_EQ(e.path().filename().string(), name);
}

TEST_F(SaveExamTest, FailedFullResaveKeepsTheSavedFileWithItsOwnVesselFiles) {
  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  const std::string name = nameOf(KIND_FULL);
  const std::string file = readFile(archive(name));
  setModifiedState();

  // Vessel 0 stored again, vessel 1's file lost: the copy stops half way.
  writeFile("/home/RestoreExam/file_vaisseau0", "vessel zero again");
  std::filesystem::remove(dev("/home/RestoreExam/file_vaisseau1"));
  td::answer("1");  // the write-error alert
  EXPECT_EQ(saveExamWithWait(KIND_FULL), -1);
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_MODIFIED);
  EXPECT_EQ(readFile(archive(name)), file);
  EXPECT_EQ(readFile(archive("rep_" + name + "/file_vaisseau0")), "vessel zero");
  EXPECT_EQ(readFile(archive("rep_" + name + "/file_vaisseau1")), "vessel one");
  EXPECT_FALSE(exists(archive("rep_" + name + ".old")));

  // Saved again once the vessel is back: the new files only.
  writeFile("/home/RestoreExam/file_vaisseau1", "vessel one again");
  proto_current->vessels[1]->v.acquired = 0;
  proto_current->vessels[1]->blocks.clear();
  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  EXPECT_EQ(readFile(archive("rep_" + name + "/file_vaisseau0")), "vessel zero again");
  EXPECT_FALSE(exists(archive("rep_" + name + "/file_vaisseau1")));
  EXPECT_FALSE(exists(archive("rep_" + name + ".old")));
}

// A save killed after the examination file was in place and before its
// index entry leaves an examination the index does not list: the next save
// enters it with its own card. Files that are no examination stay out.
TEST_F(SaveExamTest, ExaminationLeftUnlistedByAKilledSaveIsEnteredByTheNextSave) {
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  const std::string unlisted = nameOf(KIND_EXAM);
  ASSERT_EQ(init("/home/config"), 0);
  ASSERT_EQ(deleteDB_Exam(unlisted.c_str()), 0);
  closeDB();
  ASSERT_EQ(dumpIndex().find(unlisted), std::string::npos);
  writeFile("/home/ArchiveExam/notes", std::string(2000, 'n'));
  writeFile("/home/ArchiveExam/saveMonitoring", std::string(2000, 's'));

  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  const std::string index = dumpIndex();
  EXPECT_NE(index.find(nameOf(KIND_FULL)), std::string::npos) << index;
  EXPECT_NE(index.find(unlisted), std::string::npos) << index;
  EXPECT_EQ(index.find("notes"), std::string::npos) << index;
  EXPECT_EQ(index.find("saveMonitoring"), std::string::npos) << index;
}

// A save killed before its file was complete leaves "<name>.tmp" in the
// archive folder: the next save removes those, and only those.
TEST_F(SaveExamTest, FilesLeftByASaveThatDidNotEndGoAtTheNextSave) {
  const char* left[] = {"fdiag261201_101010.tmp", "exam261201_101011.tmp", "event261201_101012.tmp"};
  for (const char* f : left) writeFile(archive(f), std::string(512 * 1024, 'f'));
  const char* others[] = {"notes.tmp", "fdiag2612_1010.tmp", "exam261201_101013.tmp.keep", "myexam261201_101014.tmp"};
  for (const char* f : others) writeFile(archive(f), "not ours");
  std::filesystem::create_directories(dev(archive("exam261201_101015.tmp")));
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  for (const char* f : left) EXPECT_FALSE(exists(archive(f))) << f;
  for (const char* f : others) EXPECT_EQ(readFile(archive(f)), "not ours") << f;
  EXPECT_TRUE(exists(archive("exam261201_101015.tmp")));
  EXPECT_TRUE(exists(archive(nameOf(KIND_EXAM))));
}

TEST_F(SaveExamTest, ElsewhereTheIndexIsNotTouched) {
  std::filesystem::create_directories(dev("/media/usb"));
  std::strcpy(pathname_exam, "/media/usb");
  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  EXPECT_TRUE(exists("/media/usb/" + nameOf(KIND_FULL)));
  EXPECT_TRUE(exists("/media/usb/rep_" + nameOf(KIND_FULL) + "/file_vaisseau0"));
  EXPECT_FALSE(exists("/home/config/patient.db"));
}

TEST_F(SaveExamTest, ArchiveUnderReviewKeepsItsCardsAndDate) {
  auto opened = makeExam();
  opened->patient->Name[0] = 0;  // no card check for an archive
  std::strcpy(opened->patient->fileExam, "fdiag200101_080000");
  proto_Archive = opened.release();
  CurrentUser = FicheUser{};
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  auto saved = readBack(archive(nameOf(KIND_EXAM)));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->patient->dateExam, 20200101u);
  EXPECT_EQ(saved->patient->typeExam, 1u);
  EXPECT_EQ(saved->patient->userName[0], 0);
}

TEST_F(SaveExamTest, SavedFullExaminationOpensAgainAsItWas) {
  std::strcpy(proto_current->vessels[1]->v.remark, "plaque");
  ASSERT_EQ(saveExamWithWait(KIND_FULL), 1);
  const std::string name = nameOf(KIND_FULL);
  setSavedState(KIND_FULL, STATE_NEVER_SAVED);

  ASSERT_EQ(loadArchiveDiag(name.c_str()), 0);
  ASSERT_NE(proto_Archive, nullptr);
  EXPECT_EQ(flag_archive, 2);
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_SAVED);
  const Exam& a = *proto_Archive;
  const Exam& b = *proto_current;
  EXPECT_STREQ(a.head.name, "Carotid");
  ASSERT_EQ(a.vessels.size(), b.vessels.size());
  for (size_t i = 0; i < a.vessels.size(); ++i) {
    SCOPED_TRACE(i);
    const Vessel& x = *a.vessels[i];
    const Vessel& y = *b.vessels[i];
    EXPECT_EQ(std::memcmp(&x.v.name, &y.v.name, sizeof x.v.name), 0);
    EXPECT_EQ(x.v.side, y.v.side);
    EXPECT_EQ(x.v.acquired, y.v.acquired);
    EXPECT_STREQ(x.v.remark, y.v.remark);
    EXPECT_EQ(std::memcmp(&x.param, &y.param, sizeof x.param), 0);
    if (!y.v.acquired) continue;
    ASSERT_EQ(x.blocks.size(), y.blocks.size());
    for (int k = FIRST_BLOCK_STORED; k < NB_BLOCKS_VESSEL; ++k)
      ASSERT_EQ(std::memcmp(&x.blocks[k], &y.blocks[k], sizeof x.blocks[k]), 0) << "block " << k;
  }
  EXPECT_EQ(a.vessels[0]->visavis, a.vessels[1].get());
  EXPECT_EQ(field(a.patient->Name, 30), "DURAND");
  EXPECT_EQ(field(a.patient->fileExam, 20), name);
  EXPECT_EQ(readFile("/home/ReviewExam/file_vaisseau1"), "vessel one");
}

}  // namespace
