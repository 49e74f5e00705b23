// Printing in the program itself, headless on the simulated board: an
// archived examination of twelve vessels opened for review prints its two
// vessel pages and its recap page into the file the print selection names;
// saved again, its file holds one page image a review page. A snapshot
// saved live and opened again as an archive prints its page, and the
// letter written over it prints and keeps its text. Letter models that
// cannot be read are told.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <chrono>
#include <thread>

#include "common/records/fiche_patient.h"
#include "common/tests/unreadable_models.h"
#include "diag/files/exam_file.h"
#include "diag/files/review_settings.h"
#include "diag/files/settings.h"
#include "diag/review/review_window.h"
#include "diag/tests/page_images.h"
#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

constexpr const char* kExam = "exam261212_100000";

class TcddiagPrintTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    // Acquisition order (one vessel a slot), vessel pages and a recap page.
    flag_optimize_preview = 1;
    mode_config_print = 1;
    mode_display_comment = 1;
    ASSERT_EQ(writeModeOptimizationPreviewInFile(), 0);
    ASSERT_EQ(writeConfigPrintInFile(), 0);
    auto e = std::make_unique<Exam>();
    std::strcpy(e->head.name, "Twelve");
    for (int k = 0; k < 12; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "V%d", k);
      e->vessels.emplace_back(create_exam(name, SIDE_NONE));
      Vessel& v = *e->vessels.back();
      v.v.acquired = 1;
      v.v.position = static_cast<uint8_t>(k);
      std::snprintf(v.v.file_name, sizeof v.v.file_name, "file_vaisseau%d", k);
      v.blocks.resize(NB_BLOCKS_VESSEL);
      v.param.probefrequency = 2;
      v.param.resolcode = 4;
      v.param.version = 2;
      v.param.indiceP = 1;
    }
    e->head.nb_vaisseau = 12;
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->fileExam, kExam);
    std::strcpy(patient->Name, "DURAND");
    std::strcpy(patient->FirstName, "Marie");
    patient->typeExam = 2;
    patient->dateExam = 20261212;
    e->patient = patient;
    e->user = std::make_shared<FicheUser>();
    std::strcpy(e->user->Name, "Martin");
    ASSERT_EQ(saveProtoExamFile(e.get(), std::string("/home/ArchiveExam/") + kExam, SAVE_MODE_EXAM), 0);
    flag_optimize_preview = 0;
    mode_config_print = 0;
  }
};

TEST_F(TcddiagPrintTest, ReviewPrintsEveryPageAndItsSaveHoldsThePageImages) {
  std::string saved;
  {
    Program p(root_, {"2", kExam});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_suffix"), "ok /3");
    // The printer's devices exist; the selection prints into a file.
    for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers", "/tmp"})
      std::filesystem::create_directories(dev(d));
    EXPECT_EQ(p.driver("answer file /tmp/review.pdf"), "ok");
    EXPECT_EQ(p.driver("click PtButtonPrint"), "ok");
    EXPECT_TRUE(printedTo(dev("/tmp/review.pdf")));
    EXPECT_EQ(pdfPages(dev("/tmp/review.pdf")), 3) << p.output();
    EXPECT_NE(p.driver("get framePrint realized"), "ok 1");

    // A remark makes the examination modified; it is saved again from the review.
    EXPECT_EQ(p.driver("key Right"), "ok");
    EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_value"), "ok 2");
    EXPECT_EQ(p.driver("click PtTextAjoutP"), "ok");
    EXPECT_EQ(p.driver("type Seen"), "ok");
    EXPECT_EQ(p.driver("key Return"), "ok");
    ASSERT_NO_FATAL_FAILURE(
        saveAndQuit(p, [&] { EXPECT_EQ(p.driver("click PtToggleButtonExamPreview"), "ok"); }, saved));
  }
  const auto images = diagtest::pageImages(dev("/home/ArchiveExam/" + saved));
  ASSERT_EQ(images.size(), 3u);
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].number, static_cast<int>(i));
    const std::string jpg = root_ + "/page" + std::to_string(i) + ".jpg";
    std::FILE* f = std::fopen(jpg.c_str(), "wb");
    std::fwrite(images[i].jpeg.data(), 1, images[i].jpeg.size(), f);
    std::fclose(f);
    EXPECT_EQ(shell("djpeg -pnm '" + jpg + "' | head -c 11"), "P6\n960 1272") << i;
  }
}

// Occurrences of the printer alert in the program's output (the driver's
// dialog trace), once `n` of them are there or the wait gave up.
int printerAlerts(const Program& p, int n) {
  const std::string shown = "[gui] dialog alert \"Problem with printer\"";
  int count = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    const std::string out = p.output();
    count = 0;
    for (size_t at = out.find(shown); at != std::string::npos; at = out.find(shown, at + 1)) ++count;
    if (count >= n || std::chrono::steady_clock::now() >= end) return count;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A job that cannot be written (its file's folder does not exist) is told
// by the printer alert, for the review pages and for the letter alike.
TEST_F(TcddiagPrintTest, JobThatCannotBeWrittenShowsThePrinterAlert) {
  const char* trace = std::getenv("TCD_DRIVER_TRACE");
  const std::string kept = trace ? trace : "";
  setenv("TCD_DRIVER_TRACE", "1", 1);
  Program p(root_, {"2", kExam});
  if (trace) setenv("TCD_DRIVER_TRACE", kept.c_str(), 1);
  else unsetenv("TCD_DRIVER_TRACE");
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers"}) std::filesystem::create_directories(dev(d));
  EXPECT_EQ(p.driver("answer file /no_such_folder/review.pdf"), "ok");
  EXPECT_EQ(p.driver("answer 1"), "ok");
  EXPECT_EQ(p.driver("click PtButtonPrint"), "ok");
  EXPECT_EQ(printerAlerts(p, 1), 1) << p.output();
  EXPECT_EQ(p.driver("wait widget presentation blocked 0 30000"), "ok");
  EXPECT_NE(p.driver("get framePrint realized"), "ok 1");

  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("answer file /no_such_folder/letter.pdf"), "ok");
  EXPECT_EQ(p.driver("answer 1"), "ok");
  EXPECT_EQ(p.driver("click PtButtonPrintLetter"), "ok");
  EXPECT_EQ(printerAlerts(p, 2), 2) << p.output();
  EXPECT_EQ(p.driver("wait widget dialog_letter blocked 0 30000"), "ok");
  EXPECT_FALSE(std::filesystem::exists(dev("/no_such_folder")));
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

// Every letter model that cannot be read (a link loop, a FIFO, a folder, a
// name that is gone, a damaged file) chosen with F2 in the examination's
// letter window is named with its reason in an alert, and the letter keeps
// its text.
TEST_F(TcddiagPrintTest, EveryLetterModelThatCannotBeReadIsNamedWithItsReason) {
  const std::vector<lettertest::UnreadableModel> models = lettertest::makeUnreadableModels(root_);
  Program p(root_, {"2", kExam});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtMultiTextLetter"), "ok");
  EXPECT_EQ(p.driver("type kept"), "ok");
  lettertest::chooseEachByF2([&](const std::string& command) { return p.driver(command); }, models);
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
  lettertest::expectEachTold(p.output(), models);
}

class TcddiagSnapshotPrintTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
    for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers", "/tmp"})
      std::filesystem::create_directories(dev(d));
  }
  // Prints through `button` into `file` (a device path): the text of its one page.
  static std::string printOnePage(Program& p, const char* button, const char* file) {
    EXPECT_EQ(p.driver(std::string("answer file ") + file), "ok");
    EXPECT_EQ(p.driver(std::string("click ") + button), "ok");
    const std::string pdf = dev(file);
    EXPECT_TRUE(printedTo(pdf)) << p.output();
    EXPECT_EQ(pdfPages(pdf), 1) << file;
    return shell("pdftotext '" + pdf + "' -");
  }
};

TEST_F(TcddiagSnapshotPrintTest, SavedSnapshotPrintsItsPageAndTheLetterKeepsWhatItPrinted) {
  std::string name;
  {
    Program p(root_, {"1", "Three"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    ASSERT_TRUE(waitColumns(p, columns(p), 200)) << p.output();
    // Taken from the Doppler window's button, shown, printed, then saved.
    EXPECT_EQ(p.driver("click PtButtonSnapshot"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtImageAreaSnapshot realized"), "ok 1");
    const std::string live = printOnePage(p, "PtButtonPrint", "/tmp/live_snapshot.pdf");
    EXPECT_NE(live.find("Examinated by"), std::string::npos) << live;
    // A snapshot saves as a snapshot unless told otherwise.
    ASSERT_NO_FATAL_FAILURE(
        saveAndQuit(p, [&] { EXPECT_EQ(p.driver("get PtToggleButtonExamSnapshot set"), "ok 1"); }, name));
  }

  Program p(root_, {"2", name});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtImageAreaSnapshot realized"), "ok 1");
  // Scrolled down, the page still prints from its top: one page with the header.
  EXPECT_EQ(p.driver("key Pg_Down"), "ok");
  const std::string page = printOnePage(p, "PtButtonPrint", "/tmp/snapshot.pdf");
  EXPECT_NE(page.find("Examinated by"), std::string::npos) << page;
  EXPECT_NE(page.find("DURAND"), std::string::npos) << page;

  // The letter: an archive's letter opens saved; typed, printed, then left
  // without saving it keeps the printed text.
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtMultiTextLetter"), "ok");
  EXPECT_EQ(p.driver("type Normal flow"), "ok");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 0");
  const std::string words = printOnePage(p, "PtButtonPrintLetter", "/tmp/letter.pdf");
  EXPECT_NE(words.find("Normal flow"), std::string::npos) << words;
  EXPECT_NE(words.find("DURAND"), std::string::npos) << words;
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget save_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtButtonSaveLetterNo"), "ok");
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtMultiTextLetter text_string"), "ok Normal flow");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
