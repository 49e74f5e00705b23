// The save question of the monitoring in the widget layer: a save that
// fails keeps the program and the recording as they were, the patient card
// detour fills the card and saves nothing, and the card programs' cancel
// leaves the records as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <filesystem>

#include "common/records/exam_date.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/tests/temp_root.h"
#include "monitor/display/presentation_return.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/session/cards.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/save_state.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/tests/stand_in_modules.h"
#include "platform/config/pxconfig.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/photon.h"

namespace {

namespace fs = std::filesystem;

class SaveFlow : public TempRootTest {
 protected:
  void SetUp() override {
    TempRootTest::SetUp();
    monitor_test::initHeadlessGui();
    registerSessionCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/save_dialogs.json");
    // A small "monitoring" window stands in for the program's.
    window_ = standIns_.openMonitoringWindow();
    ASSERT_NE(window_, nullptr);
    fs::create_directories(dev("/home/ArchiveExam"));
    fs::create_symlink(TCD_BINARY_DIR "/bin/fiche_patient", dev("/home/fiche_patient"));
    fs::create_symlink(TCD_BINARY_DIR "/bin/fiche_user", dev("/home/fiche_user"));
    saved_.keep(pathname_exam, num_config, CurrentPatient, CurrentUser, Keep_CurrentPatient, file_mode, file_name,
                flag_monitoring, fftStarted, flag_preview, flag_monitoring_saved, flag_exit, flag_redo, nb_buffer_file,
                nb_col_env);
    std::strcpy(pathname_exam, "/home/ArchiveExam");
    transfertDefaultDopp();
    num_config = 1;
    loadDefaultParameters(1);
    CurrentPatient = FichePatient{};
    std::strcpy(CurrentPatient.Name, "Martin");
    std::strcpy(CurrentPatient.FirstName, "Anne");
    CurrentUser = FicheUser{};
    std::strcpy(CurrentUser.Name, "Durand");
    Keep_CurrentPatient = CurrentPatient;
    file_mode = 1;
    file_name[0] = 0;
    flag_monitoring = 1;
    fftStarted = 0;
    flag_preview = 0;
    flag_monitoring_saved = 0;
    flag_exit = flag_redo = 0;
    // A recording that wrote no half-ring file yet and holds no event: none
    // to move into the archive.
    nb_buffer_file = 0;
    nb_col_env = 0;
    clearEventList();
    unsetenv("TCD_CARD_CANCEL");
  }
  void TearDown() override {
    if (PtWidget_t* d = ApWidget("Save_monitoring")) PtDestroyWidget(d);
    dialogBlock().end();
    if (window_) PtDestroyWidget(window_);
    unsetenv("TCD_CARD_CANCEL");
    unsetenv("TCD_CARD_PATIENT");
    saved_.restore();
    TempRootTest::TearDown();
  }
  // Opens the question as the quit or redo would and presses a button.
  void answerQuestion(const char* button) {
    launchMsgSaveMonitoring();
    PtWidget_t* dialog = ApWidget("Save_monitoring");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PtWindowIsBlocked(window_));
    on_SaveMonitoring(ApWidget(button), nullptr, nullptr);
  }
  bool questionOpen() { return ApWidget("Save_monitoring") != nullptr; }
  static size_t archivesWritten() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dev("/home/ArchiveExam"))) n += e.path().filename().string().rfind("monit", 0) == 0;
    return n;
  }

  PtWidget_t* window_ = nullptr;

  monitor_test::StandInModules standIns_;
  monitor_test::SavedGlobals saved_;
};

TEST_F(SaveFlow, QuestionIsWordedByTheActionAndTheSaveState) {
  flag_exit = 1;
  flag_monitoring_saved = 1;
  launchMsgExitMonitoring();
  EXPECT_EQ(td::get("Save_monitoring", "window_title"), "Exit monitoring");
  EXPECT_EQ(td::get("PtLabelMsgSaveMonitoring", "text_string"),
            "Current monitoring has been modified.\nWould you like to save it again before exit ?");
  on_SaveMonitoring(ApWidget("PtButtonCancelSaveMonitoring"), nullptr, nullptr);
  EXPECT_FALSE(questionOpen());
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_monitoring, 1);
}

// Every wording of both questions, in English and in French, shows whole:
// no line of the question or of a button is wider than its widget.
TEST_F(SaveFlow, QuestionsShowTheirWholeTextInEitherLanguage) {
  auto linesFit = [](const char* name) {
    PtWidget_t* w = ApWidget(name);
    if (!w) return ::testing::AssertionFailure() << name << " missing";
    PhArea_t a{};
    PtWidgetArea(w, &a);
    const int inner = a.size.w - 2 * int(PtGetLong(w, Pt_ARG_BEVEL_WIDTH)) - 2 * int(PtGetLong(w, Pt_ARG_MARGIN_WIDTH));
    const std::string text = PtGetString(w, Pt_ARG_TEXT_STRING);
    const char* font = PtGetString(w, Pt_ARG_TEXT_FONT);
    for (size_t start = 0; start <= text.size();) {
      const size_t end = std::min(text.find('\n', start), text.size());
      const std::string line = text.substr(start, end - start);
      PhRect_t e{};
      PfExtentText(&e, nullptr, font, line.c_str(), unsigned(line.size()));
      if (e.lr.x - e.ul.x + 1 > inner)
        return ::testing::AssertionFailure() << name << ": \"" << line << "\" is " << e.lr.x - e.ul.x + 1
                                             << " pixels wide, the widget shows " << inner;
      start = end + 1;
    }
    return ::testing::AssertionSuccess();
  };
  struct Question {
    const char* dialog;
    int (*open)();
    int* saved;
    const char* widgets[4];
  } questions[] = {
      {"Save_monitoring", launchMsgSaveMonitoring, &flag_monitoring_saved,
       {"PtLabelMsgSaveMonitoring", "PtButtonSaveMonitoringYes", "PtButtonSaveMonitoringNo",
        "PtButtonCancelSaveMonitoring"}},
      {"Save_preview", launchMsgSavePreview, &flag_preview_saved,
       {"PtLabelMsgSavePreview", "PtButtonSavePreviewYes", "PtButtonSavePreviewNo", "PtButtonCancelSavePreview"}},
  };
  for (const char* lang : {"fr_FR", "en_US"}) {
    setenv("ABLANG", lang, 1);
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/save_dialogs.json");
    for (const Question& q : questions)
      for (const int action : {0, 1, 2})  // save, exit, redo
        for (const int saved : {0, 1}) {
          SCOPED_TRACE(std::string(lang) + " " + q.dialog + " action " + std::to_string(action) + " saved " +
                       std::to_string(saved));
          flag_exit = action == 1;
          flag_redo = action == 2;
          *q.saved = saved;
          q.open();
          ASSERT_NE(ApWidget(q.dialog), nullptr);
          for (const char* name : q.widgets) EXPECT_TRUE(linesFit(name));
          PtDestroyWidget(ApWidget(q.dialog));
          dialogBlock().end();
        }
  }
  flag_exit = flag_redo = 0;
  flag_preview_saved = 0;
}

// After "Yes", a save that cannot be written neither leaves nor starts a
// new acquisition over the recording: the question closes, an alert tells
// the operator, and everything stays as it was.
TEST_F(SaveFlow, FailedSaveStaysWithTheRecordingAndItsState) {
  struct Case {
    int exit, redo, saved;
  } cases[] = {{1, 0, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}};
  std::strcpy(pathname_exam, "/home/NoSuchArchiveFolder");
  for (const Case& c : cases) {
    flag_exit = c.exit;
    flag_redo = c.redo;
    flag_monitoring_saved = c.saved;
    const uint64_t alerts = td::dialogs();
    td::answer("1");
    answerQuestion("PtButtonSaveMonitoringYes");
    EXPECT_EQ(td::dialogs(), alerts + 1) << "no error alert; exit " << c.exit << " redo " << c.redo;
    EXPECT_FALSE(questionOpen());
    EXPECT_FALSE(PtWindowIsBlocked(window_));
    EXPECT_EQ(flag_monitoring_saved, c.saved);
    EXPECT_EQ(flag_monitoring, 1) << "the recording was discarded for a redo";
    EXPECT_EQ(fftStarted, 0) << "a new acquisition was started";
    EXPECT_EQ(file_mode, 1);
  }
}

TEST_F(SaveFlow, YesWithoutPatientCardRunsTheCardAndSavesNothing) {
  CurrentPatient = FichePatient{};
  flag_exit = 1;  // even before an exit the operator saves again
  const uint64_t alerts = td::dialogs();
  td::answer("1");  // "You have not filled the patient file"
  answerQuestion("PtButtonSaveMonitoringYes");
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_STREQ(CurrentPatient.Name, "DURAND");
  EXPECT_STREQ(CurrentPatient.FirstName, "Marie");
  EXPECT_EQ(CurrentPatient.dateExam, getDateExam());
  EXPECT_EQ(archivesWritten(), 0u);
  EXPECT_EQ(flag_monitoring_saved, 0);
  EXPECT_FALSE(questionOpen());
  EXPECT_FALSE(PtWindowIsBlocked(window_));
}

TEST_F(SaveFlow, YesWithoutUserSavesNothing) {
  CurrentUser = FicheUser{};
  td::answer("1");  // "You must select a valid user"
  answerQuestion("PtButtonSaveMonitoringYes");
  EXPECT_EQ(archivesWritten(), 0u);
  EXPECT_EQ(flag_monitoring_saved, 0);
  EXPECT_FALSE(questionOpen());
}

TEST_F(SaveFlow, PlainSaveWritesTheArchiveAndBlocksTheSaveButton) {
  fs::create_directories(dev("/home/ArchiveExam/rep_saveMonitoring"));
  answerQuestion("PtButtonSaveMonitoringYes");
  EXPECT_EQ(archivesWritten(), 1u);
  EXPECT_TRUE(fs::is_directory(dev(std::string("/home/ArchiveExam/rep_") + file_name_monit)));
  EXPECT_EQ(flag_monitoring_saved, 2);
  EXPECT_EQ(td::get("PtButtonMarqueurEvt", "blocked"), "1");
  EXPECT_FALSE(questionOpen());
  activateExamMonitModified();
  EXPECT_EQ(flag_monitoring_saved, 1);
  EXPECT_EQ(td::get("PtButtonMarqueurEvt", "blocked"), "0");
}

TEST_F(SaveFlow, PatientCardCancelPutsBackTheCardAsTheEditFoundIt) {
  // The start-up card was empty; an accepted edit made a new patient.
  Keep_CurrentPatient = FichePatient{};
  CurrentPatient = FichePatient{};
  setenv("TCD_CARD_PATIENT", "LEROY;Jean;2;5;1960", 1);
  on_fiche_patient(nullptr, nullptr, nullptr);
  unsetenv("TCD_CARD_PATIENT");
  ASSERT_STREQ(CurrentPatient.Name, "LEROY");
  // The next edit cancelled: the accepted patient stays, on the card and in its file.
  flag_monitoring_saved = 2;
  setenv("TCD_CARD_CANCEL", "1", 1);
  on_fiche_patient(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentPatient.Name, "LEROY");
  EXPECT_STREQ(CurrentPatient.FirstName, "Jean");
  ASSERT_EQ(readFichePatient(), 0);
  EXPECT_STREQ(CurrentPatient.Name, "LEROY");

  // Accepted: the card is read back with today's date; the saved monitoring is changed since.
  unsetenv("TCD_CARD_CANCEL");
  std::strcpy(CurrentPatient.Name, "Martin");
  on_fiche_patient(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentPatient.Name, "Martin");
  EXPECT_EQ(CurrentPatient.dateExam, getDateExam());
  EXPECT_EQ(flag_monitoring_saved, 1);
}

TEST_F(SaveFlow, UserCardCancelChangesNothing) {
  FicheUser other{};
  std::strcpy(other.NameSection, "user2");
  std::strcpy(other.Name, "Leroy");
  ASSERT_TRUE(PxConfigOpen("/home/config/user.cfg", PXCONFIG_CREATE));
  writeUserSection(&other);
  PxConfigClose();
  flag_monitoring_saved = 2;
  setenv("TCD_CARD_CANCEL", "1", 1);
  on_fiche_user(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentUser.Name, "Durand");
  EXPECT_EQ(flag_monitoring_saved, 2);

  unsetenv("TCD_CARD_CANCEL");
  on_fiche_user(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentUser.Name, "Leroy");
  EXPECT_EQ(flag_monitoring_saved, 1);

  // A stored archive's user stays its own.
  file_mode = 2;
  std::strcpy(file_name, "monit200101_101010");
  std::strcpy(CurrentUser.Name, "Archived");
  on_fiche_user(nullptr, nullptr, nullptr);
  EXPECT_STREQ(CurrentUser.Name, "Archived");
}

// The report's question follows the same rules: a failed save stays, and
// without a patient card the card program runs and nothing is saved.
TEST_F(SaveFlow, ReportSaveThatFailsOrLacksTheCardStays) {
  flag_monitoring = 0;
  flag_exit = 1;
  flag_preview_saved = 0;
  std::strcpy(pathname_exam, "/home/NoSuchArchiveFolder");
  const uint64_t alerts = td::dialogs();
  td::answer("1");
  launchMsgSavePreview();
  EXPECT_EQ(td::get("Save_preview", "window_title"), "Exit preview");
  on_SavePreviewOK(ApWidget("PtButtonSavePreviewYes"), nullptr, nullptr);
  EXPECT_EQ(td::dialogs(), alerts + 1);
  EXPECT_EQ(ApWidget("Save_preview"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_preview_saved, 0);

  CurrentPatient = FichePatient{};
  td::answer("1");
  launchMsgSavePreview();
  on_SavePreviewOK(ApWidget("PtButtonSavePreviewYes"), nullptr, nullptr);
  EXPECT_STREQ(CurrentPatient.Name, "DURAND");
  EXPECT_EQ(flag_preview_saved, 0);
  EXPECT_EQ(ApWidget("Save_preview"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
}

}  // namespace

