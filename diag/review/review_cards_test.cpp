// The cards from the review with the card stand-ins of the device root
// (TCD_CARD_PATIENT, TCD_CARD_USER, TCD_CARD_CANCEL), headless in the test
// process: what each path leaves in the examination, the current patient
// file and the settings file's user.
#include "diag/review/review_cards.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "diag/tests/review_window_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

namespace fs = std::filesystem;

class ReviewCardsTest : public ReviewWindowTest {
 protected:
  void SetUp() override {
    ReviewWindowTest::SetUp();
    for (const char* v : {"TCD_CARD_PATIENT", "TCD_CARD_USER", "TCD_CARD_CANCEL"}) unsetenv(v);
    fs::create_symlink(TCD_BINARY_DIR "/bin/fiche_patient", dev("/home/fiche_patient"));
    fs::create_symlink(TCD_BINARY_DIR "/bin/fiche_user", dev("/home/fiche_user"));
    writeFile("/home/config/user.cfg",
              "[user1]\nName = *Martin*\nFirstName = *Claire*\n[user2]\nName = *Petit*\nFirstName = *Jean*\n");
    device_user = FicheUser{};
    std::strcpy(device_user.NameSection, "user1");
    std::strcpy(device_user.Name, "Martin");
    std::strcpy(device_user.FirstName, "Claire");
    writeUserInFileInit(&device_user);
    CurrentUser = device_user;
    CurrentPatient = FichePatient{};
    std::strcpy(CurrentPatient.Name, "DURAND");
    std::strcpy(CurrentPatient.FirstName, "Marie");
    writeFichePatient(&CurrentPatient);
    examSaved = playbackSaved = STATE_SAVED;
    // The examination's cards exist before the review opens over it.
    Exam* exam = openReview(1);
    exam->patient = std::make_shared<FichePatient>(CurrentPatient);
    exam->patient->dateExam = 20200101;
    exam->user = std::make_shared<FicheUser>(CurrentUser);
  }
  // The card programs a later test starts (in its own tcddiag too) must not
  // inherit a cancel or a chosen card from these cases.
  void TearDown() override {
    for (const char* v : {"TCD_CARD_PATIENT", "TCD_CARD_USER", "TCD_CARD_CANCEL"}) unsetenv(v);
    ReviewWindowTest::TearDown();
  }
  // The user list's item at `pos` is chosen, as its combo box reports it.
  void chooseUser(int pos) {
    PtWidget_t* combo = ApWidget("PtComboBoxUserPres");
    ASSERT_NE(combo, nullptr);
    PtListCallback_t item{};
    item.item_pos = pos;
    PtCallbackInfo_t cb{};
    cb.cbdata = &item;
    on_changeUser(combo, nullptr, &cb);
  }
  // The live examination becomes an opened examination file of patient
  // LEGRAND examined by Roux.
  Exam* reviewArchive() {
    proto_Archive = proto_current;
    proto_current = nullptr;
    flag_archive = 1;
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->Name, "LEGRAND");
    std::strcpy(patient->FirstName, "Paul");
    std::strcpy(patient->userName, "Roux");
    proto_Archive->patient = patient;
    auto user = std::make_shared<FicheUser>();
    std::strcpy(user->NameSection, "user9");
    std::strcpy(user->Name, "Roux");
    proto_Archive->user = user;
    return proto_Archive;
  }
  static std::string settingsUser() {
    const FicheUser keep = CurrentUser;
    readUserInFileInit();
    std::string name = CurrentUser.Name;
    CurrentUser = keep;
    return name;
  }
  static std::string patientFileName() {
    const FichePatient keep = CurrentPatient;
    readFichePatient();
    std::string name = CurrentPatient.Name;
    CurrentPatient = keep;
    return name;
  }
  static bool reviewBlocked() { return PtWindowIsBlocked(ApWidget("presentation")) != 0; }
  FicheUser device_user;
};

TEST_F(ReviewCardsTest, AcceptedPatientCardUpdatesTheExaminationDateAndHeader) {
  // A named patient runs the card in mode "0", which keeps the file as written.
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_EQ(proto_current->patient->dateExam, getDateExam());
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  EXPECT_FALSE(reviewBlocked());
  EXPECT_EQ(td::get("PtLabelNamePatientPres", "text_string").rfind("DURAND Marie", 0), 0u);
}

TEST_F(ReviewCardsTest, PatientWithoutFirstNameRunsANewCardAndCancelKeepsTheFile) {
  proto_current->patient->FirstName[0] = 0;
  CurrentPatient.FirstName[0] = 0;
  // The file holds the full patient of the day; the card is cancelled.
  FichePatient before{};
  std::strcpy(before.Name, "DURAND");
  std::strcpy(before.FirstName, "Marie");
  writeFichePatient(&before);
  const std::string file = readFile("/home/config/patient.cfg");
  setenv("TCD_CARD_CANCEL", "1", 1);
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_FALSE(reviewBlocked());
  EXPECT_EQ(readFile("/home/config/patient.cfg"), file);
  // New card accepted: mode "2" writes the card's patient, the examination takes it.
  unsetenv("TCD_CARD_CANCEL");
  proto_current->patient->FirstName[0] = 0;
  setenv("TCD_CARD_PATIENT", "NOUVEAU;Luc;1;2;1950", 1);
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_STREQ(proto_current->patient->Name, "NOUVEAU");
  EXPECT_EQ(proto_current->patient->BirthYear, 1950u);
}

TEST_F(ReviewCardsTest, ArchivePatientCardLeavesTheArchiveRecord) {
  Exam* archive = reviewArchive();
  // Cancelled: the current patient file is the device's again.
  setenv("TCD_CARD_CANCEL", "1", 1);
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_EQ(patientFileName(), "DURAND");
  unsetenv("TCD_CARD_CANCEL");
  setenv("TCD_CARD_PATIENT", "AUTRE;Nom;1;1;1960", 1);
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_STREQ(archive->patient->Name, "LEGRAND");
  EXPECT_EQ(examSaved, STATE_SAVED);
  EXPECT_FALSE(reviewBlocked());
}

TEST_F(ReviewCardsTest, ArchiveUserCardAcceptedGoesToTheArchiveAndTheDeviceKeepsItsUser) {
  Exam* archive = reviewArchive();
  setenv("TCD_CARD_USER", "user2", 1);
  on_fiche_user_pres(nullptr, nullptr, nullptr);
  EXPECT_STREQ(archive->user->Name, "Petit");
  EXPECT_STREQ(archive->patient->userName, "Petit");
  EXPECT_EQ(settingsUser(), "Martin");
  EXPECT_STREQ(CurrentUser.Name, "Martin");
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  EXPECT_EQ(td::get("PtLabelExamByPres", "text_string"), "Petit Jean");
  EXPECT_FALSE(reviewBlocked());
}

TEST_F(ReviewCardsTest, ArchiveUserCardCancelledOrNotStartedLeavesTheSettings) {
  Exam* archive = reviewArchive();
  setenv("TCD_CARD_CANCEL", "1", 1);
  on_fiche_user_pres(nullptr, nullptr, nullptr);
  EXPECT_EQ(settingsUser(), "Martin");
  EXPECT_STREQ(archive->user->Name, "Roux");
  EXPECT_EQ(examSaved, STATE_SAVED);
  // No card program in the root: the windows come back all the same.
  fs::remove(dev("/home/fiche_user"));
  on_fiche_user_pres(nullptr, nullptr, nullptr);
  EXPECT_EQ(settingsUser(), "Martin");
  EXPECT_FALSE(reviewBlocked());
  fs::remove(dev("/home/fiche_patient"));
  on_fiche_patient_pres(nullptr, nullptr, nullptr);
  EXPECT_FALSE(reviewBlocked());
  EXPECT_EQ(patientFileName(), "DURAND");
}

TEST_F(ReviewCardsTest, LiveUserCardMakesTheCardsUserTheOperator) {
  setenv("TCD_CARD_USER", "user2", 1);
  on_fiche_user_pres(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentUser.Name, "Petit");
  EXPECT_EQ(settingsUser(), "Petit");
  EXPECT_EQ(td::get("PtLabelExamByPres", "text_string"), "Petit Jean");
  EXPECT_EQ(examSaved, STATE_MODIFIED);
}

// Over an examination file with its vessel files (the list is usable there)
// the choice names that examination's operator: the device keeps its user.
TEST_F(ReviewCardsTest, UserListOverAnArchiveChangesItsOperatorOnly) {
  Exam* archive = reviewArchive();
  flag_archive = 2;
  examSaved = STATE_SAVED;
  chooseUser(2);
  if (HasFatalFailure()) return;
  ASSERT_NE(archive->user, nullptr);
  EXPECT_STREQ(archive->user->Name, "Petit");
  EXPECT_STREQ(archive->patient->userName, "Petit");
  EXPECT_STREQ(CurrentUser.Name, "Martin");
  EXPECT_EQ(settingsUser(), "Martin");
  EXPECT_EQ(td::get("PtLabelExamByPres", "text_string"), "Petit Jean");
  EXPECT_EQ(examSaved, STATE_MODIFIED);
}

TEST_F(ReviewCardsTest, UserListItemIsTheSectionOfItsPosition) {
  chooseUser(2);
  if (HasFatalFailure()) return;
  EXPECT_STREQ(CurrentUser.Name, "Petit");
  EXPECT_EQ(settingsUser(), "Petit");
  EXPECT_EQ(td::get("PtLabelExamByPres", "text_string"), "Petit Jean");
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  // A position past the sections, or no user list: nothing changes.
  examSaved = STATE_SAVED;
  chooseUser(3);
  fs::remove(dev("/home/config/user.cfg"));
  chooseUser(1);
  EXPECT_STREQ(CurrentUser.Name, "Petit");
  EXPECT_EQ(examSaved, STATE_SAVED);
}

}  // namespace
