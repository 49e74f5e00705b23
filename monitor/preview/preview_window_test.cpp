// The preview window and the letter window in the widget layer: header
// labels, scrolling, the buttons by file mode, the save question of the page,
// the letter's fonts, save, quit and models, and printing to PDF.
#include "monitor/preview/preview_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/archive/letter.h"
#include "common/archive/letter_model.h"
#include "common/archive/letter_widget.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/tests/small_disk.h"
#include "common/tests/temp_root.h"
#include "monitor/display/presentation_return.h"
#include "monitor/preview/preview_fixture.h"
#include "monitor/state/gate_globals.h"
#include "common/export/export_preview.h"
#include "common/report/letter_window.h"
#include "monitor/preview/print_page.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/save_state.h"
#include "monitor/session/session_callbacks.h"
#include "monitor/state/window_block.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_text.h"
#include "platform/files/testing/hang_guard.h"

namespace {

using namespace preview_test;
namespace fs = std::filesystem;

TEST(PreviewScroll, KeysMoveThePageWithinItsBounds) {
  struct Case {
    int from;
    uint32_t key;
    int limit;
    int to;
  } cases[] = {
      {0, Pk_Up, 2000, 0},         {0, Pk_Pg_Up, 2000, 0},       {0, Pk_Home, 2000, 0},
      {0, Pk_Down, 2000, 50},      {0, Pk_Pg_Down, 2000, 300},   {0, Pk_End, 2000, 2000},
      {1980, Pk_Down, 2000, 2000}, {2000, Pk_Pg_Down, 2000, 2000}, {2000, Pk_Up, 2000, 1950},
      {100, Pk_Home, 2000, 0},     {0, Pk_F5, 2000, -1},
      // A page that scrolls 140 pixels: no key goes past it, and back from there moves at once.
      {0, Pk_End, 140, 140},       {0, Pk_Pg_Down, 140, 140},    {140, Pk_Pg_Up, 140, 0},
      {140, Pk_Up, 140, 90},       {2000, Pk_Up, 140, 90},       {50, Pk_Down, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(previewScroll(c.from, c.key, c.limit), c.to) << c.from << " " << c.key << " " << c.limit;
}

TEST_F(PreviewWindow, HeaderLabelsTellExaminerPatientAndDate) {
  gotoPreview();
  ASSERT_NE(ApWidget("presentation"), nullptr);
  EXPECT_EQ(flag_preview, 1);
  EXPECT_EQ(text("PtLabelExamByPres"), "Durand Paul");
  EXPECT_EQ(text("PtLabelReferedByPres"), "Dr Petit");
  const std::string patient = text("PtLabelNamePatientPres");
  EXPECT_EQ(patient.rfind("MARTIN Anne, F, ", 0), 0u) << patient;
  EXPECT_NE(patient.find(" years-old"), std::string::npos) << patient;
  EXPECT_EQ(text("PtLabelAdressUserP"), "Clinique du Parc\n\n\n\n");
  EXPECT_EQ(text("PtLabelDatePres"), "12/12/2026 - ");
  EXPECT_EQ(text("PtLabelProtocolNamePres"), "Carotids");

  setenv("ABLANG", "fr_FR", 1);
  CurrentPatient.dateExam = 20260305;
  CurrentPatient.FirstName[0] = 0;
  setInfoPres(ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"), ApWidget("PtLabelNamePatientPres"),
              ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"));
  EXPECT_EQ(text("PtLabelDatePres"), "05/03/2026 - ");
  EXPECT_EQ(text("PtLabelNamePatientPres"), "MARTIN ");
  setenv("ABLANG", "en_US", 1);
}

TEST_F(PreviewWindow, ButtonsFollowTheFileMode) {
  struct Case {
    int mode;
    bool user, back;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const Case& c : cases) {
    file_mode = c.mode;
    gotoPreview();
    EXPECT_EQ(blocked("PtButtonUserPres"), c.user) << c.mode;
    EXPECT_EQ(blocked("PtButtonReturnToExam"), c.back) << c.mode;
    goBackToWinMonitoring();
    EXPECT_EQ(ApWidget("presentation"), nullptr);
  }
}

TEST_F(PreviewWindow, SaveQuestionHasItsPaneTitleAndKeys) {
  gotoPreview();
  launchMsgSavePreview();
  PtWidget_t* pane = ApWidget("PtPaneSavePreview");
  ASSERT_NE(pane, nullptr);
  EXPECT_STREQ(PtGetString(pane, Pt_ARG_TITLE), "Preview only (EVENT)");
  EXPECT_TRUE(PtWindowIsBlocked(ApWidget("presentation")));
  // F1 and Escape return to the exam: nothing saved, nothing left.
  for (uint32_t key : {uint32_t(Pk_F1), uint32_t(Pk_Escape)}) {
    if (!ApWidget("Save_preview")) launchMsgSavePreview();
    PtWindowFocus(ApWidget("Save_preview"));
    td::pressKey(key);
    EXPECT_EQ(ApWidget("Save_preview"), nullptr) << key;
    EXPECT_EQ(flag_preview_saved, 0);
    EXPECT_NE(ApWidget("presentation"), nullptr);
  }
}

TEST_F(PreviewWindow, PageIsPrintedOnOnePageWithItsHeader) {
  gotoPreview();
  printerReady();
  td::answer("file /tmp/page.pdf");
  launchMsgPrintPage();
  const std::string pdf = dev("/tmp/page.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(pdfPages(pdf), 1);
  const std::string words = pdfText(pdf);
  EXPECT_NE(words.find("Durand Paul"), std::string::npos) << words;
  EXPECT_NE(words.find("MARTIN Anne"), std::string::npos) << words;
  EXPECT_EQ(PtWidgetParent(ApWidget("PtPaneFrameP")), ApWidget("PtScrollContainerPres"));
  // To the printer: one job in the spool folder.
  td::answer("print");
  launchMsgPrintPage();
  int jobs = 0;
  for (const auto& e : fs::directory_iterator(dev("/var/spool/print/default")))
    if (e.path().extension() == ".pdf") ++jobs;
  EXPECT_EQ(jobs, 1);
  // A job that cannot be written: the printer alert, the page back in place.
  const uint64_t dialogs = td::dialogs();
  td::answer("file /no/such/folder/page.pdf");
  td::answer("1");
  launchMsgPrintPage();
  EXPECT_EQ(td::dialogs(), dialogs + 2) << "the print selection, then the printer alert";
  EXPECT_EQ(PtWidgetParent(ApWidget("PtPaneFrameP")), ApWidget("PtScrollContainerPres"));
}

// The page that went out to the printer is said beside the Print button;
// a job that failed says nothing there (its alert tells).
TEST_F(PreviewWindow, PrintButtonSaysThePageWentOut) {
  gotoPreview();
  printerReady();
  EXPECT_EQ(text("PtLabelPageSentPres"), "");
  td::answer("print");
  ASSERT_TRUE(td::click("PtButtonPrint"));
  EXPECT_EQ(text("PtLabelPageSentPres"), "Page sent to the printer");
  td::answer("file /no/such/folder/page.pdf");
  td::answer("1");
  ASSERT_TRUE(td::click("PtButtonPrint"));
  EXPECT_EQ(text("PtLabelPageSentPres"), "");
}

TEST_F(PreviewWindow, PrinterNotReadyAlertsAndPrintsNothing) {
  gotoPreview();
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  launchMsgPrintPage();
  EXPECT_EQ(td::dialogs(), dialogs + 1);  // the alert, no print dialog
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));
  openLetter();
  td::answer("1");
  EXPECT_EQ(launchMsgPrintLetter(), -1);
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));
  PhPoint_t pos{0, 0};
  PtWidgetPos(ApWidget("PtScrollContainerLetterPrint"), &pos);
  EXPECT_EQ(pos.x, -2000);
}

TEST_F(PreviewWindow, LetterSavedMarksPreviewAndMonitoringChanged) {
  flag_preview_saved = 2;
  flag_monitoring_saved = 2;
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(PtWindowIsBlocked(ApWidget("presentation")));
  EXPECT_EQ(text("PtLabelExamByLetter_Pres1"), "Durand Paul");
  EXPECT_EQ(text("PtLabelProtocolNameLetter_Pres1"), "Carotids");
  PtTextInsertTyped(t, "Normal flow.");
  td::pressKey('s', Pk_KM_Ctrl);
  EXPECT_EQ(flag_letter_saved, 2);
  EXPECT_EQ(flag_preview_saved, 1);
  EXPECT_EQ(flag_monitoring_saved, 1);
  ASSERT_NE(text_letter, nullptr);
  EXPECT_STREQ(text_letter, "Normal flow.");
  EXPECT_TRUE(blocked("PtButtonOkLetter"));
  // Saved and untouched: quit closes at once.
  td::pressKey(Pk_Escape);
  EXPECT_EQ(ApWidget("dialog_letter"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(ApWidget("presentation")));
  // Opened again, the letter is there.
  t = openLetter();
  EXPECT_EQ(text("PtMultiTextLetter"), "Normal flow.");
}

TEST_F(PreviewWindow, QuitAfterTypingAsksAndEachAnswerDoesItsPart) {
  struct Case {
    const char* button;
    bool letterOpen;
    const char* stored;
  } cases[] = {{"PtButtonCancelSaveLetter", true, nullptr},
               {"PtButtonSaveLetterNo", false, nullptr},
               {"PtButtonSaveLetterYes", false, "Dear colleague"}};
  for (const Case& c : cases) {
    freeLetter();
    flag_letter_saved = 0;
    PtWidget_t* t = openLetter();
    ASSERT_NE(t, nullptr);
    PtTextInsertTyped(t, "Dear colleague");
    activateButtonExitLetter();
    ASSERT_NE(ApWidget("save_letter"), nullptr) << c.button;
    on_msgSaveLetterOK(ApWidget(c.button), nullptr, nullptr);
    EXPECT_EQ(ApWidget("save_letter"), nullptr) << c.button;
    EXPECT_EQ(ApWidget("dialog_letter") != nullptr, c.letterOpen) << c.button;
    if (c.stored)
      EXPECT_STREQ(text_letter, c.stored);
    else
      EXPECT_EQ(text_letter, nullptr) << c.button;
    if (ApWidget("dialog_letter")) {
      activateButtonExitLetter();
      on_msgSaveLetterOK(ApWidget("PtButtonSaveLetterNo"), nullptr, nullptr);
    }
  }
}

TEST_F(PreviewWindow, FontChangeOverThePageIsUndoneButMarksTheLetterChanged) {
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  // A few words fit in any font.
  PtTextInsertTyped(t, "Impression");
  int start = 0, end = 10;
  PtTextSetSelection(t, &start, &end);
  flag_letter_saved = 2;
  td::answer("helv18");
  EXPECT_EQ(changeFontLetter(), 0);
  PtMultiTextAttributes_t a{};
  int rs = 0, re = 0;
  ASSERT_NE(PtMultiTextGetAttributes(t, 2, &a, &rs, &re), nullptr);
  EXPECT_STREQ(a.font, "helv18");
  EXPECT_EQ(flag_letter_saved, 1);

  // Nearly a page of lines (typed in the font of the text before them): a
  // larger font passes the end and is undone.
  const uint64_t full = td::dialogs();
  td::answer("1");  // "End of page"
  for (int i = 0; i < 500 && td::dialogs() == full; ++i) PtTextInsertTyped(t, "\nline");
  ASSERT_EQ(td::dialogs(), full + 1) << "the page never filled";
  start = 10;
  end = int(std::strlen(PtGetString(t, Pt_ARG_TEXT_STRING)));
  PtTextSetSelection(t, &start, &end);
  flag_letter_saved = 2;
  const uint64_t dialogs = td::dialogs();
  td::answer("helv24");  // the font
  td::answer("1");       // the alert
  changeFontLetter();
  EXPECT_EQ(td::dialogs(), dialogs + 2);
  EXPECT_EQ(calculateTextHeight(t), 0);
  ASSERT_NE(PtMultiTextGetAttributes(t, 20, &a, &rs, &re), nullptr);
  EXPECT_STREQ(a.font, "helv18") << "the font before the change";
  EXPECT_EQ(flag_letter_saved, 1);
  // Nothing selected: nothing asked.
  start = end = 0;
  PtTextSetSelection(t, &start, &end);
  EXPECT_EQ(changeFontLetter(), -1);
}

TEST_F(PreviewWindow, ModelsRoundTripAndBadModelsAreRefused) {
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  // No model folder: the selector fails, the letter stays open.
  EXPECT_EQ(launchDialogLoadLetter(), -1);
  EXPECT_NE(ApWidget("dialog_letter"), nullptr);
  fs::create_directories(dev("/home/letter"));
  PtTextInsertTyped(t, "Model text here");
  int s = 0, e = 5;
  PtTextSetSelection(t, &s, &e);
  td::answer("times18");
  changeFontLetter();
  td::answer("model1");
  EXPECT_EQ(launchDialogSaveLetter(), 0);
  ASSERT_TRUE(fs::exists(dev("/home/letter/model1")));
  PtSetResource(t, Pt_ARG_TEXT_STRING, "", 0);
  td::answer("model1");
  EXPECT_EQ(launchDialogLoadLetter(), 0);
  EXPECT_EQ(text("PtMultiTextLetter"), "Model text here");
  PtMultiTextAttributes_t a{};
  int rs = 0, re = 0;
  ASSERT_NE(PtMultiTextGetAttributes(t, 1, &a, &rs, &re), nullptr);
  EXPECT_STREQ(a.font, "times18");
  // A truncated model and one whose length passes its file leave the text alone.
  const std::string good = readBytes(dev("/home/letter/model1"));
  writeBytes(dev("/home/letter/cut"), good.substr(0, good.size() - 6));
  std::string big = good;
  big[0] = '\xFF';
  big[1] = '\xFF';
  big[2] = '\xFF';
  writeBytes(dev("/home/letter/big"), big);
  // A model past the bound of a letter page (100,000 runs, well formed) is
  // refused before it is read.
  {
    LetterModel many{"a large model", {}};
    for (int k = 0; k < 100000; ++k) many.runs.push_back({0, 4, std::string("helv12"), 0, 0, 0, 0});
    ASSERT_EQ(writeModelLetterFile(dev("/home/letter/large"), many), 0);
  }
  // A FIFO in the models folder is refused at once, never waited on.
  ASSERT_EQ(mkfifo(dev("/home/letter/pipe").c_str(), 0600), 0);
  PtSetResource(t, Pt_ARG_TEXT_STRING, "kept", 0);
  struct Case {
    const char* name;
    const char* told;  // the console line of the refusal told in an alert
  } cases[] = {{"cut", "refused: damaged"},
               {"big", "refused: damaged"},
               {"large", "refused: more than 65536 bytes"},
               {"missing", "refused: no such file or directory"},
               {"pipe", "refused: not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint64_t dialogs = td::dialogs();
    td::answer(c.name);
    td::answer("1");
    const filetest::HangGuard guard("loading the letter model");
    testing::internal::CaptureStdout();
    EXPECT_EQ(launchDialogLoadLetter(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text("PtMultiTextLetter"), "kept");
    EXPECT_EQ(td::dialogs(), dialogs + 2);
    EXPECT_NE(out.find(std::string("letter model /home/letter/") + c.name + " " + c.told), std::string::npos)
        << out;
  }
}

// A name typed in the model selector that leads out of the models folder
// (or into a folder below it) is refused with an alert, by F3 and by F2:
// nothing is written or read there.
TEST_F(PreviewWindow, ModelNamesOutsideTheModelsFolderAreRefused) {
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  fs::create_directories(dev("/home/letter/sub"));
  PtTextInsertTyped(t, "A model");
  td::answer("good");
  td::pressKey(Pk_F3);
  const std::string model = readBytes(dev("/home/letter/good"));
  ASSERT_FALSE(model.empty());
  const char* names[] = {"../victim", "../../victim", "sub/victim", "/home/victim", "..", "sub/.."};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    writeBytes(dev("/home/victim"), "precious");
    writeBytes(dev("/home/letter/sub/victim"), model);
    uint64_t dialogs = td::dialogs();
    td::answer(name);
    td::answer("1");  // the alert
    td::pressKey(Pk_F3);
    EXPECT_EQ(td::dialogs(), dialogs + 2) << "no alert";
    EXPECT_EQ(readBytes(dev("/home/victim")), "precious");
    EXPECT_EQ(readBytes(dev("/home/letter/sub/victim")), model);
    // Loading from there: refused too, the text stays.
    writeBytes(dev("/home/victim"), model);
    PtSetResource(t, Pt_ARG_TEXT_STRING, "kept", 0);
    dialogs = td::dialogs();
    td::answer(name);
    td::answer("1");
    td::pressKey(Pk_F2);
    EXPECT_EQ(td::dialogs(), dialogs + 2) << "no alert";
    EXPECT_EQ(text("PtMultiTextLetter"), "kept");
  }
  EXPECT_NE(ApWidget("dialog_letter"), nullptr);
}

// A model saved again on a full disk: the alert, and the model saved before
// stays whole (no cut file, no temporary file left beside it).
TEST_F(PreviewWindow, ModelSavedOnAFullDiskKeepsTheEarlierModelAndTells) {
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  fs::create_directories(dev("/home/letter"));
  SmallDisk disk(dev("/home/letter"));
  PtTextInsertTyped(t, "The first model");
  td::answer("model1");
  td::pressKey(Pk_F3);
  const std::string before = readBytes(dev("/home/letter/model1"));
  ASSERT_FALSE(before.empty());
  PtTextInsertTyped(t, ", changed");
  disk.fill(0);
  const uint64_t dialogs = td::dialogs();
  td::answer("model1");
  td::answer("1");  // the alert
  td::pressKey(Pk_F3);
  disk.makeRoom();
  EXPECT_EQ(td::dialogs(), dialogs + 2) << "no alert";
  EXPECT_EQ(readBytes(dev("/home/letter/model1")), before);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dev("/home/letter"))) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"model1"});
  EXPECT_NE(ApWidget("dialog_letter"), nullptr);
}

TEST_F(PreviewWindow, LetterIsPrintedFromTheStoreAndKeepsItsSaveState) {
  printerReady();
  PtWidget_t* t = openLetter();
  ASSERT_NE(t, nullptr);
  PtTextInsertTyped(t, "Report of the monitoring");
  flag_letter_saved = 0;
  // Cancel: nothing printed, the copy stays off screen.
  td::answer("cancel");
  EXPECT_EQ(launchMsgPrintLetter(), 0);
  EXPECT_FALSE(fs::exists(dev("/tmp/letter.pdf")));
  td::answer("file /tmp/letter.pdf");
  EXPECT_EQ(launchMsgPrintLetter(), 0);
  const std::string pdf = dev("/tmp/letter.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(pdfPages(pdf), 1);
  const std::string words = pdfText(pdf);
  EXPECT_NE(words.find("Report of the monitoring"), std::string::npos) << words;
  EXPECT_NE(words.find("MARTIN Anne"), std::string::npos) << words;
  EXPECT_EQ(flag_letter_saved, 0);
  EXPECT_STREQ(text_letter, "Report of the monitoring");
  // The printed copy breaks its lines where the screen does: the page limit
  // measured on screen holds on paper.
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "a rather long sentence of the report ";
  PtSetResource(t, Pt_ARG_TEXT_STRING, longText.c_str(), 0);
  saveLetter(t);
  loadLetter(ApWidget("PtMultiTextLetterPrint"));
  EXPECT_GT(PtMultiTextHeight(t), 40);
  EXPECT_EQ(PtMultiTextHeight(ApWidget("PtMultiTextLetterPrint")), PtMultiTextHeight(t));
  EXPECT_EQ(PtWidgetParent(ApWidget("PtScrollContainerLetterPrint")), ApWidget("dialog_letter"));
  PhPoint_t pos{0, 0};
  PtWidgetPos(ApWidget("PtScrollContainerLetterPrint"), &pos);
  EXPECT_EQ(pos.x, -2000);
  EXPECT_EQ(pos.y, -2000);
}

TEST_F(PreviewWindow, PageImageIsAJpegOfThePageOrNoFileAtAll) {
  gotoPreview();
  fs::create_directories(dev("/home/export"));
  ASSERT_EQ(exportPreview("/home/export/page.txt"), 0);
  const std::string jpg = dev("/home/export/page.jpg");
  ASSERT_TRUE(fs::exists(jpg));
  const std::string ppm = run("djpeg -pnm '" + jpg + "' | head -c 20");
  // The picture chain takes a scrolled page whole, as printed: the page, not
  // the window that shows its top.
  PhDim_t page{0, 0};
  PtWidgetDim(ApWidget("PtPaneFrameP"), &page);
  EXPECT_GT(page.h, 768);
  EXPECT_EQ(ppm.rfind("P6\n" + std::to_string(page.w) + " " + std::to_string(page.h) + "\n", 0), 0u) << ppm;
  const std::string mean = run("djpeg -pnm '" + jpg + "' | tail -c 300000 | od -An -tu1 -v | tr -s ' ' '\\n' | sort -u | wc -l");
  EXPECT_GT(std::atoi(mean.c_str()), 2) << "a blank page";
  setenv("PHS_TO_BMP_FAIL", "1", 1);
  EXPECT_EQ(exportPreview("/home/export/broken"), -1);
  unsetenv("PHS_TO_BMP_FAIL");
  EXPECT_FALSE(fs::exists(dev("/home/export/broken.jpg")));
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dev("/home/export"))) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
