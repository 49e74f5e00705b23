// What a kill leaves at each step of tcddiag's writes (the temporary file
// just made, cut in the middle, whole but not yet renamed) goes when the
// program starts again; the files in place and a user's own ".tmp" stay.
#include "diag/files/interrupted_writes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "common/records/fiche_patient.h"
#include "diag/exam/working_set.h"
#include "diag/tests/diag_root.h"

namespace {

// The start of an examination file: its version word and its card naming `name`.
std::string examBytes(const char* name, size_t extra) {
  FichePatient card{};
  std::strcpy(card.fileExam, name);
  std::strcpy(card.Name, "Martin");
  uint8_t bytes[4 + kFichePatientSize] = {2, 0, 1, 1};
  encodeFichePatient(card, bytes + 4);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes) + std::string(extra, 'v');
}

class InterruptedWrites : public DiagRootTest {};

TEST_F(InterruptedWrites, AKillAtEachStepOfAWriteLeavesNothingAfterAStart) {
  std::filesystem::create_directories(dev(DIR_REVIEW_EXAM));
  const std::string exam = examBytes("Exam1", 3000);
  struct Step {
    const char* what;
    std::string left;  // the temporary file as the kill leaves it
  };
  const Step steps[] = {
      {"made", ""},
      {"cut in its card", exam.substr(0, 300)},
      {"cut after its card", exam.substr(0, 2000)},
      {"whole, not renamed", exam},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const char* leftovers[] = {"/home/ArchiveExam/Exam1.tmp", "/home/RestoreExam/restoreExam.safe.tmp",
                               "/home/RestoreExam/file_vaisseau0.tmp", "/home/ReviewExam/file_vaisseau12.tmp"};
    // In place beside them: the earlier files, and a user's own ".tmp" files.
    const std::pair<const char*, std::string> kept[] = {
        {"/home/ArchiveExam/Exam1", "earlier"},
        {"/home/RestoreExam/restoreExam.safe", "earlier"},
        {"/home/RestoreExam/file_vaisseau0", "earlier"},
        {"/home/ArchiveExam/keep.tmp", examBytes("keep.tmp", 10)},  // an examination named so
        {"/home/ArchiveExam/notes.tmp", std::string(1000, 'n')},
        {"/home/RestoreExam/other.tmp", "other"},
    };
    for (const auto& k : kept) writeFile(k.first, k.second);
    for (const char* l : leftovers) writeFile(l, s.left);
    EXPECT_EQ(removeInterruptedWrites("/home/ArchiveExam"), 4);
    for (const char* l : leftovers) EXPECT_FALSE(exists(l)) << l;
    for (const auto& k : kept) EXPECT_EQ(readFile(k.first), k.second) << k.first;
  }
}

}  // namespace
