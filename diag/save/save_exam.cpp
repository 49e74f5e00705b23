#include "diag/save/save_exam.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/examdb/patient_db.h"
#include "common/examdb/unlisted_exams.h"
#include "common/records/fiche_patient.h"
#include "diag/exam/current_cards.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/save/save_names.h"
#include "diag/save/save_windows.h"
#include "diag/state/diag_globals.h"
#include "platform/devroot.h"
#include "platform/gui/pt_loop.h"
#include "platform/proc/pt_spawn.h"

namespace {

constexpr const char* kLocalArchiveDir = "/home/ArchiveExam";

// Bounded copy into a card field: zero-padded, full width without a NUL.
template <size_t N>
void setField(char (&field)[N], const char* value, size_t max) {
  std::memset(field, 0, N);
  std::memcpy(field, value, strnlen(value, std::min(N, max)));
}

int typeExamOfKind(int kind) {
  switch (kind) {
    case KIND_EXAM: return 1;
    case KIND_SNAPSHOT: return 3;
    case KIND_FULL: return 6;
    default: return 0;
  }
}

int modeOfKind(int kind) {
  switch (kind) {
    case KIND_SNAPSHOT: return SAVE_MODE_SNAPSHOT;
    case KIND_FULL: return SAVE_MODE_FULL;
    default: return SAVE_MODE_EXAM;
  }
}

// The patient card program with a new card; the examination takes the
// current patient when the card was filled. The operator then saves again.
void fillPatientCard(Exam* exam) {
  launchMsgValidPatient();
  PtBlockedList_t* blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, 0);
  const char* argv[] = {"fiche_patient", "2", nullptr};
  const int status = PtSpawnWait("/home/fiche_patient", argv, nullptr, nullptr, nullptr);
  if (status == -1) {
    std::printf("error spawn fiche patient\n");
    PtUnblockWindows(blocked);
    return;
  }
  if (readFichePatient() == 0) {
    std::printf("read fiche patient OK\n");
    *exam->patient = CurrentPatient;
    exam->patient->dateExam = todayDateExam();
  } else {
    std::printf("error reading fiche patient \n");
  }
  PtUnblockWindows(blocked);
  if (PtWidget_t* review = reviewWindow()) PtWindowFocus(review);
}

}  // namespace

void launchMsgValidPatient() {
  saveAlert("PtLabelMsg3_title", "Be careful !", "PtLabelMsg3", "You have not filled the patient file");
}

void launchMsgErrorSave() {
  saveAlert("PtLabelMsg4_title", "Alert", "PtLabelMsgErrorSaveExam",
            "The examination could not be written to the disk.\nNothing was saved; the examination is kept as it "
            "is.");
}

void launchMsgValidUser() {
  saveAlert("PtLabelMsg7_title", "Be careful !", "PtLabelMsg7", "You must select a valid user");
}

int saveExam(int kind) {
  Exam* exam = currentExam();
  if (!exam) return 2;
  if (!exam->patient) exam->patient = std::make_shared<FichePatient>();
  FichePatient& card = *exam->patient;
  // Only the examination being run has its cards checked: an archive keeps
  // the cards and date it was saved with.
  const bool live = exam == proto_current;
  if (live) {
    if (card.Name[0] == 0 || card.FirstName[0] == 0) {
      fillPatientCard(exam);
      return 2;
    }
    if (CurrentUser.Name[0] == 0) {
      launchMsgValidUser();
      return 2;
    }
  }

  // What a failed save gives back.
  const FichePatient card_before = card;
  const std::shared_ptr<FicheUser> user_before = exam->user;
  const uint8_t saved_flag_before = exam->head.flag_exam_saved;
  char name_before[sizeof nameExamCurrent + 1] = {};
  getCurrentNameArchive(kind, name_before);

  if (live) {
    exam->user = std::make_shared<FicheUser>(CurrentUser);
    setField(card.userName, CurrentUser.Name, sizeof CurrentUser.Name);
    setField(card.protocolName, exam->head.name, sizeof exam->head.name);
  }
  removeUnfinishedSaveFiles(pathname_exam);
  std::string name = "none";
  if (kind == KIND_EXAM || kind == KIND_SNAPSHOT || kind == KIND_FULL) {
    if (getSavedState(kind) == STATE_NEVER_SAVED) {
      name = getNameExam(kind);
      if (name.empty()) std::printf("no free name for the examination\n");
    } else {
      name = name_before;
    }
  }
  const std::string dir = pathname_exam;
  const std::string path = dir + "/" + name;
  const std::string rep = platform::devicePath(dir + "/rep_" + name);
  const std::string rep_aside = rep + ".old";
  std::error_code ec;
  const bool rep_before = std::filesystem::exists(rep, ec);
  // A full examination saved again gets a fresh folder; the saved one waits
  // aside, so a failed save leaves the file and its vessel files as they
  // were rather than new vessel files beside the old file.
  bool aside = false;
  if (kind == KIND_FULL && rep_before) {
    std::filesystem::remove_all(rep_aside, ec);
    std::filesystem::rename(rep, rep_aside, ec);
    aside = !ec;
  }
  int written = 1;
  if (!name.empty()) {
    saveCurrentNameArchive(kind, name.c_str());
    setField(card.fileExam, name.c_str(), sizeof card.fileExam);
    card.typeExam = static_cast<uint32_t>(typeExamOfKind(kind));
    if (live) card.dateExam = todayDateExam();
    exam->head.flag_exam_saved = 1;
    std::printf("exam save:%s \n", path.c_str());
    errno = 0;
    written = saveProtoExamFile(exam, path, modeOfKind(kind));
  }
  if (written != 0) {
    std::printf("open nameExam failed: %s\n", errno ? std::strerror(errno) : "write failed");
    card = card_before;
    exam->user = user_before;
    exam->head.flag_exam_saved = saved_flag_before;
    saveCurrentNameArchive(kind, name_before);
    if (kind == KIND_FULL && (aside || !rep_before)) std::filesystem::remove_all(rep, ec);
    if (aside) std::filesystem::rename(rep_aside, rep, ec);
    launchMsgErrorSave();
    return -1;
  }
  if (aside) std::filesystem::remove_all(rep_aside, ec);
  addExamInDBase(name.c_str(), &card);
  return 1;
}

void addExamInDBase(const char* name, const FichePatient* card) {
  // Examinations saved elsewhere (a directory given on the command line)
  // stay out of the local index.
  if (std::strcmp(pathname_exam, kLocalArchiveDir) != 0) return;
  if (init("/home/config") != 0) std::printf("error opening the exam index\n");
  std::error_code ec;
  if (std::filesystem::exists(platform::devicePath(std::string(pathname_exam) + "/" + name), ec))
    deleteDB_Exam(name);
  if (add_patient2(card) == 0) std::printf("addPatient2\n");
  // A save killed after its file was in place and before this entry left
  // an examination the index does not list: it is entered now.
  enterUnlistedExams(pathname_exam);
  closeDB();
}
