#include "diag/review/review_cards.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "diag/exam/proto_model.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "platform/config/pxconfig.h"
#include "platform/devroot.h"
#include "platform/files/regular_file.h"
#include "platform/gui/photon.h"
#include "platform/proc/pt_spawn.h"

namespace {

// The card program with its mode, every window blocked meanwhile; its exit
// status, -1 when it could not be started.
int runCard(const char* path, const char* name, const char* mode) {
  const char* argv[] = {name, mode, nullptr};
  PtBlockedList_t* blocked = PtBlockAllWindows(nullptr, Ph_CURSOR_WAIT, 0);
  const int status = PtSpawnWait(path, argv, nullptr, nullptr, nullptr);
  PtUnblockWindows(blocked);
  return status;
}

// An examination file opened for review, rather than the one being run.
Exam* reviewedArchive() { return proto_Archive; }

void focusReview() {
  if (PtWidget_t* review = ApWidget("presentation")) PtWindowFocus(review);
}

void redrawHeader() {
  setInfoPres(reviewedExam(), ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"),
              ApWidget("PtLabelNamePatientPres"), ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"),
              ApWidget("PtLabelProtocolNamePres"));
}

template <size_t N, size_t M>
void copyField(char (&dst)[N], const char (&src)[M]) {
  static_assert(N == M);
  std::memcpy(dst, src, N);
}

// The examination's operator: the live one follows the device's user; an
// archive keeps its own record, and its patient card names the operator
// (the exam index files it by that name).
void setExamOperator(Exam* exam, const FicheUser& user) {
  if (!exam) return;
  exam->user = std::make_shared<FicheUser>(user);
  if (exam->patient) copyField(exam->patient->userName, user.Name);
}

// The current patient file as it stands, to put back byte for byte when a
// card is cancelled or does not start (nullopt: there was none).
std::optional<std::string> keepPatientFile() {
  std::string bytes;
  if (!platform::readRegularFile(platform::devicePath("/home/config/patient.cfg"), bytes)) return std::nullopt;
  return bytes;
}

void restorePatientFile(const std::optional<std::string>& bytes) {
  const std::string path = platform::devicePath("/home/config/patient.cfg");
  if (!bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << *bytes;
}

bool isClickRepeat(const PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  return ev && ev->type == Ph_EV_BUT_RELEASE && ev->data.ptr.click_count > 1;
}

}  // namespace

int on_fiche_patient_pres(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (isClickRepeat(cbinfo)) {
    std::printf("nb click patient >= 2\n");
    return Pt_CONTINUE;
  }
  const std::optional<std::string> saved = keepPatientFile();
  if (Exam* archive = reviewedArchive()) {
    // The archive's card is shown, not changed.
    writeFichePatient(archive->patient ? archive->patient.get() : &CurrentPatient);
    if (runCard("/home/fiche_patient", "fiche_patient", "1") != 0) restorePatientFile(saved);
    focusReview();
    return Pt_CONTINUE;
  }
  Exam* exam = proto_current;
  const FichePatient& card = exam && exam->patient ? *exam->patient : CurrentPatient;
  const bool named = card.Name[0] != 0 && card.FirstName[0] != 0;
  if (named) writeFichePatient(&card);
  const int status = runCard("/home/fiche_patient", "fiche_patient", named ? "0" : "2");
  if (status == -1) {
    restorePatientFile(saved);
    focusReview();
    return Pt_CONTINUE;
  }
  if (status != 0) restorePatientFile(saved);
  if (readFichePatient() == 0 && exam) {
    exam->patient = std::make_shared<FichePatient>(CurrentPatient);
    exam->patient->dateExam = getDateExam();
    redrawHeader();
  }
  setModifiedState();
  focusReview();
  return Pt_CONTINUE;
}

int on_fiche_user_pres(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  const FicheUser saved = CurrentUser;
  Exam* archive = reviewedArchive();
  if (archive) writeUserInFileInit(archive->user ? archive->user.get() : &CurrentUser);
  const int status = runCard("/home/fiche_user", "fiche_user", archive ? "1" : "0");
  if (status != 0) {
    std::printf("cancel operation\n");
    // The device's user is not left replaced by the archive's.
    if (archive) writeUserInFileInit(&saved);
    return Pt_CONTINUE;
  }
  if (archive) {
    // The archive takes the card's user; the device keeps its own.
    if (readUserInFileInit() == 0) setExamOperator(archive, CurrentUser);
    writeUserInFileInit(&saved);
    CurrentUser = saved;
  }
  readUserInFileInit();
  if (!archive) setExamOperator(proto_current, CurrentUser);
  redrawHeader();
  setModifiedState();
  return Pt_CONTINUE;
}

int on_changeUser(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  int item = 0;
  if (cbinfo && cbinfo->cbdata) item = static_cast<PtListCallback_t*>(cbinfo->cbdata)->item_pos;
  else if (widget) item = static_cast<int>(PtGetLong(widget, Pt_ARG_CBOX_SEL_ITEM));
  if (!PxConfigOpen("/home/config/user.cfg", PXCONFIG_READ)) return Pt_CONTINUE;
  FicheUser* chosen = nullptr;
  int n = 0;
  for (const char* s = PxConfigFirstSection(); s; s = PxConfigNextSection()) {
    if (++n == item) {
      const std::string section = s;
      chosen = readUserSection(section.c_str());
      break;
    }
    std::printf("section=%s\n", s);
  }
  PxConfigClose();
  if (!chosen) return Pt_CONTINUE;
  const FicheUser user = *chosen;
  std::free(chosen);
  if (user.NameSection[0] == 0) return Pt_CONTINUE;
  const bool review = widget && widget == ApWidget("PtComboBoxUserPres");
  if (Exam* archive = reviewedArchive(); archive && review) {
    // An archive's operator changes; the device's user stays.
    setExamOperator(archive, user);
  } else {
    CurrentUser = user;
    writeUserInFileInit(&CurrentUser);
    if (review) setExamOperator(proto_current, CurrentUser);
  }
  if (review) {
    redrawHeader();
    setModifiedState();
  }
  return Pt_CONTINUE;
}
