// The print frame and the print jobs in the widget layer (headless): pages
// printed into a PDF file and counted by pdfinfo, the header and recap texts
// on the frame's labels, page regions rendered by pdftoppm, the printed
// cursors by the print mode, cancel and printer failures, and the page
// images written into the examination file, decoded by djpeg.
#include "diag/print/print_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/archive/letter.h"
#include "common/archive/letter_widget.h"
#include "common/archive/section_img.h"
#include "common/display/print_background.h"
#include "common/records/fiche_patient.h"
#include "diag/files/exam_file.h"
#include "diag/files/review_settings.h"
#include "diag/files/settings.h"
#include "diag/print/page_images.h"
#include "diag/print/print_jobs.h"
#include "diag/print/print_recap.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/diag_root.h"
#include "diag/tests/page_images.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace {

namespace fs = std::filesystem;

// Fixture that makes exam_ the current examination, with a patient, a user and a protocol name.
// listVinOrder holds plain pointers into exam_.vessels, so the list is emptied before vessels are
// freed. External tools read the finished PDF and JPEG files back.
class PrintFrameTest : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    setenv("ABLANG", "en_US", 1);
    PtInit(nullptr);
    registerPrintCallbacks();
    for (const char* f : {"review_panes.json", "recap_table.json", "print.json", "msgdbase.json"})
      ApLoadResources((std::string(TCD_SOURCE_DIR "/resources/tcddiag/") + f).c_str());
  }
  void SetUp() override {
    DiagRootTest::SetUp();
    fs::create_directories(dev("/tmp"));
    saved_current_ = proto_current;
    saved_archive_ = proto_Archive;
    proto_Archive = nullptr;
    proto_current = &exam_;
    std::strcpy(exam_.head.name, "Carotid");
    auto patient = std::make_shared<FichePatient>();
    std::strcpy(patient->Name, "DURAND");
    std::strcpy(patient->FirstName, "Marie");
    std::strcpy(patient->ReferedBy, "Dr Petit");
    patient->dateExam = 20261212;
    exam_.patient = patient;
    auto user = std::make_shared<FicheUser>();
    std::strcpy(user->Name, "Martin");
    std::strcpy(user->FirstName, "Claire");
    std::strcpy(user->AddressL1, "Clinique du Parc");
    exam_.user = user;
    std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
    // With the review marked as open, page images take listVinOrder as the test filled it instead
    // of building a list of their own.
    flag_preview = 1;
    flag_snapshot = 0;
    mode_config_print = 0;
    mode_display_comment = 1;
    std::strcpy(str_global_comment, "All vessels normal");
  }
  void TearDown() override {
    // The frame goes while the slots still point at live vessels, then the list is emptied, then
    // the vessels are freed.
    destroyPrintFrame();
    std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
    exam_.vessels.clear();
    proto_current = saved_current_;
    proto_Archive = saved_archive_;
    flag_preview = 0;
    mode_config_print = 0;
    str_global_comment[0] = '\0';
    DiagRootTest::TearDown();
  }

  // A vessel in slot s, acquired with a stored spectrum or not.
  Vessel* put(int slot, bool acquired = true) {
    char name[16];
    std::snprintf(name, sizeof name, "V%d", slot);
    exam_.vessels.emplace_back(create_exam(name, slot % 2 == 0 ? SIDE_RIGHT : SIDE_LEFT));
    Vessel* v = exam_.vessels.back().get();
    v->v.acquired = acquired ? 1 : 0;
    v->param.probefrequency = 2;
    v->param.resolcode = 4;
    v->param.speed = 10;
    v->param.pulse = 1;
    v->param.indiceP = 1;
    // A positive version makes on_print place the cursors from the stored positions; a test
    // wanting the defaults sets 0.
    v->param.version = 2;
    std::snprintf(v->v.file_name, sizeof v->v.file_name, "file_vaisseau%d", slot);
    if (acquired) v->blocks.assign(NB_BLOCKS_VESSEL, SpectrumBlock{});
    listVinOrder[slot] = v;
    return v;
  }
  // Both ends are included: 0 to 23 makes 24 vessels.
  void putRange(int from, int to, bool acquired = true) {
    for (int s = from; s <= to; ++s) put(s, acquired);
  }
  // Device entries under the test's root; the print jobs return -1 without them.
  void printerReady() {
    for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers"}) fs::create_directories(dev(d));
  }
  static std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }
  // Reads the number behind the six characters of Pages:, with atoi skipping the blanks; -1 when
  // pdfinfo gave no such line, so a missing file fails any expected count.
  static int pdfPages(const std::string& pdf) {
    const std::string info = run("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  }
  // A missing widget gives a marker text rather than a null pointer, so the comparison fails with
  // a readable message.
  static std::string text(const char* widget) {
    PtWidget_t* w = ApWidget(widget);
    return w ? PtGetString(w, Pt_ARG_TEXT_STRING) : "<none>";
  }
  static PhPoint_t pos(PtWidget_t* w) {
    PhPoint_t p{-1, -1};
    if (w) PtWidgetPos(w, &p);
    return p;
  }
  // Prints into a file of the device root; its host path.
  std::string printToFile(const char* name) {
    printerReady();
    // The answer is queued before the launch, because the job asks its dialog and finishes within
    // that call.
    td::answer(std::string("file /tmp/") + name);
    launchMsgPrintVesselList();
    return dev(std::string("/tmp/") + name);
  }

  // RGB of pixel (x, y) of page `page` of a PDF printed at one point a pixel.
  static uint32_t pdfPixel(const std::string& pdf, int page, int x, int y) {
    // pdftoppm adds .ppm to the output name, which is the PDF's own name here. At 72 dots an inch
    // one pixel is one point, and the crop leaves a 1 by 1 picture, hence pixel 0, 0 below.
    const std::string ppm = pdf + ".ppm";
    run("pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile -x " +
        std::to_string(x) + " -y " + std::to_string(y) + " -W 1 -H 1 '" + pdf + "' '" + pdf + "' 2>/dev/null");
    return ppmPixel(ppm, 0, 0);
  }
  // Every failure gives 0xFF000000: a colour that was read keeps its top byte zero, so near() can
  // tell the two apart.
  static uint32_t ppmPixel(const std::string& ppm, int x, int y) {
    FILE* f = std::fopen(ppm.c_str(), "rb");
    if (!f) return 0xFF000000u;
    int w = 0, h = 0, max = 0;
    if (std::fscanf(f, "P6 %d %d %d", &w, &h, &max) != 3 || x >= w || y >= h) {
      std::fclose(f);
      return 0xFF000000u;
    }
    std::fgetc(f);
    // Three bytes a pixel, rows from the top: in a picture 960 wide, pixel (3, 3) lies 3 * (3 *
    // 960 + 3) = 8649 bytes on.
    std::fseek(f, static_cast<long>(3) * (static_cast<long>(y) * w + x), SEEK_CUR);
    unsigned char rgb[3] = {};
    const size_t n = std::fread(rgb, 1, 3, f);
    std::fclose(f);
    return n == 3 ? (rgb[0] << 16) | (rgb[1] << 8) | rgb[2] : 0xFF000000u;
  }
  // Each channel may differ by the tolerance on its own. The top byte of a must be zero, which
  // turns down the failure value of ppmPixel even when it is compared with black.
  static bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > tolerance)
        return false;
    return (a >> 24) == 0;
  }

  Exam exam_;
  Exam* saved_current_ = nullptr;
  Exam* saved_archive_ = nullptr;
};

// Ten panes make a page, so the highest acquired slot decides: 9 gives one page, 10 gives two, 99
// gives ten. Slot 23 with mode 1 gives three vessel pages and one for the recap.
TEST_F(PrintFrameTest, PdfPageCountsFollowTheLastAcquiredSlot) {
  struct Case {
    int last, mode, pages;
  } cases[] = {{9, 0, 1}, {10, 0, 2}, {99, 0, 10}, {23, 1, 4}};
  for (const Case& c : cases) {
    std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
    exam_.vessels.clear();
    put(0);
    put(c.last);
    // A vessel not acquired after the last one counts for no page.
    if (c.last < 99) put(c.last + 1, false);
    mode_config_print = c.mode;
    EXPECT_EQ(getNbPagePrint(), c.mode == 1 ? c.pages : c.pages) << c.last;
    const std::string name = "pages" + std::to_string(c.last) + ".pdf";
    const std::string pdf = printToFile(name.c_str());
    EXPECT_EQ(pdfPages(pdf), c.pages) << c.last;
    // The frame and its recap are gone with the job.
    EXPECT_EQ(printedRecapTables(), 0);
  }
}

// Twenty-four vessels fill pages 1 to 3 and the recap comes as page 4. The same label widgets are
// read again after each page step, since one frame serves all the pages.
TEST_F(PrintFrameTest, LastPageCarriesTheRecapAndItsPageLabel) {
  putRange(0, 23);
  mode_config_print = 1;
  ASSERT_NE(createPrintFrame(PrintPageRule::Acquired), nullptr);
  EXPECT_EQ(printFramePages().total(), 4);
  EXPECT_EQ(text("PtLabelPagePrint"), "1/4");
  EXPECT_EQ(text("PtLabelNamePatientPrint").rfind("DURAND Marie", 0), 0u);
  EXPECT_EQ(text("PtLabelExamined_byPrint"), "Martin Claire");
  EXPECT_EQ(text("PtLabelReferedby_Print"), "Dr Petit");
  EXPECT_EQ(text("PtLabelProtocolNamePrint"), "Carotid");
  EXPECT_NE(text("PtLabelUserPrint").find("Clinique du Parc"), std::string::npos);
  // Page 3: slots 20 to 23 take the first page's places.
  setWidgetPrintNextPage(3);
  EXPECT_EQ(text("PtLabelPagePrint"), "3/4");
  // 23 - 20 = 3 is an odd place, so the right column, and 3 / 2 = 1 is the second row.
  EXPECT_EQ(pos(paneVPrint[23]).x, 490);
  EXPECT_EQ(pos(paneVPrint[23]).y, 405);
  setWidgetPrintNextPage(4);
  EXPECT_EQ(text("PtLabelPagePrint"), "4/4");
  EXPECT_EQ(printedRecapTables(), 1);
  PtWidget_t* table = ApWidget("PtPaneTabIndex");
  EXPECT_EQ(pos(table).x, 5);
  EXPECT_EQ(pos(table).y, 200);
  EXPECT_EQ(text("PtLabelVesselNameTabIndexValue"), "V");
  EXPECT_EQ(PtGetString(ApWidget("PtMultiTextCommentPreview"), Pt_ARG_TEXT_STRING), std::string("All vessels normal"));
  destroyPrintFrame();
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
}

// Mode 2 prints the recap alone. Two slots share a row, so 60 vessels make 30 rows, and at 25 rows
// a table the last 5 need a second page.
TEST_F(PrintFrameTest, LongRecapContinuesOnASecondTable) {
  putRange(0, 59);
  mode_config_print = 2;
  ASSERT_NE(createPrintFrame(PrintPageRule::Acquired), nullptr);
  EXPECT_EQ(printFramePages().total(), 2);
  EXPECT_EQ(printedRecapTables(), 2);
  EXPECT_EQ(text("PtLabelPagePrint"), "1/2");
  setWidgetPrintNextPage(2);
  EXPECT_EQ(text("PtLabelPagePrint"), "2/2");
  // The last row made is slot 59's: row 29, the fifth of the second table.
  PtWidget_t* row = ApWidget("PtPaneTabIndexVessel");
  EXPECT_EQ(pos(row).x, 457);
  // Row 29 - 25 = 4 within the table, placed at 36 * (4 + 1) = 180: the first row starts one row
  // height down.
  EXPECT_EQ(pos(row).y, 36 * 5);
  PtWidget_t* table = PtWidgetParent(row);
  EXPECT_EQ(pos(table).y, 200);
  destroyPrintFrame();

  // Up to 25 rows the recap is one page.
  std::fill(listVinOrder + 50, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  // getNbPagePrint counts from the list, so it needs no frame here; slots 0 to 49 are 25 rows.
  EXPECT_EQ(getNbPagePrint(), 1);
  const std::string pdf = printToFile("recap25.pdf");
  EXPECT_EQ(pdfPages(pdf), 1);
  // Slot 50 opens a 26th row, one more than a table takes.
  listVinOrder[50] = exam_.vessels[50].get();
  EXPECT_EQ(pdfPages(printToFile("recap26.pdf")), 2);
}

// Mode 1 prints black lines, mode 0 and a missing settings file white ones. Slot 0 carries stored
// cursors and slot 1 has version 0, so both ways of placing them run in one frame.
TEST_F(PrintFrameTest, CursorLinesFollowThePrintMode) {
  Vessel* v = put(0);
  v->param.pos_curseur[0] = 60;
  v->param.pos_rc[1] = 100;
  put(1)->param.version = 0;
  for (int mode : {1, 0, -1}) {
    if (mode == -1) fs::remove(dev("/home/config/fileInit.cfg"));
    else writePrintFlagInFile(mode);
    ASSERT_NE(createPrintFrame(PrintPageRule::Acquired), nullptr);
    const PgColor_t expected = mode == 1 ? 0x000000 : 0xFFFFFF;
    EXPECT_EQ(PtGetLong(ApWidget("PtLineSpeedValuePrint0"), Pt_ARG_COLOR), static_cast<long>(expected)) << mode;
    EXPECT_EQ(PtGetLong(ApWidget("PtLineRCValuePrint1"), Pt_ARG_COLOR), static_cast<long>(expected)) << mode;
    destroyPrintFrame();
  }
  ASSERT_NE(createPrintFrame(PrintPageRule::Acquired), nullptr);
  // The stored cursors of slot 0: bin 60 above the spectrum's bottom (23 +
  // 129), time line 100 columns (50 pixels) left of its right edge.
  std::vector<PtWidget_t*> speed0, rc1;
  for (PtWidget_t* w = PtWidgetChildFront(paneVPrint[0]); w; w = PtWidgetBrotherBehind(w)) {
    const std::string n = ApName(w);
    if (n == "PtLineSpeedValuePrint0") speed0.push_back(w);
    if (n == "PtLineRCValuePrint1") rc1.push_back(w);
  }
  ASSERT_EQ(speed0.size(), 1u);
  ASSERT_EQ(rc1.size(), 1u);
  EXPECT_EQ(pos(speed0[0]).y, 23 + 129 - 60);
  EXPECT_EQ(pos(rc1[0]).x, 31 + 256 - 1 - 50);
  // Slot 1 has none stored: both at the baseline and the right edge.
  EXPECT_EQ(pos(ApWidget("PtLineSpeedValuePrint1")).y, 23 + 129);
  EXPECT_EQ(pos(ApWidget("PtLineRCValuePrint1")).x, 31 + 255);
  EXPECT_EQ(text("PtLabelSpeedValuePrint1"), "0.0");
}

// A vessel's name prints whole beside its side, in French too: a long one
// takes a smaller bold font rather than being cut by its label.
TEST_F(PrintFrameTest, VesselNamesAndSidesPrintWhole) {
  const char* const names[] = {"Middle Cerebral Artery", "Posterior Inferior Cerebellar Artery", "V2",
                               "Posterior Inferior Cerebellar Artery Branch V4"};
  // snprintf cuts a name longer than the field; the comparison with names[s] below would then
  // fail.
  for (int s = 0; s < 4; ++s) std::snprintf(put(s)->v.name, sizeof Vessel{}.v.name, "%s", names[s]);
  for (const char* lang : {"en_US", "fr_FR"}) {
    SCOPED_TRACE(lang);
    // Set before the frame is made, so that its labels are created under that language.
    setenv("ABLANG", lang, 1);
    ASSERT_NE(createPrintFrame(PrintPageRule::Acquired), nullptr);
    PtFlush();
    for (int s = 0; s < 4; ++s) {
      PtWidget_t *name = nullptr, *side = nullptr;
      for (PtWidget_t* w = PtWidgetChildFront(paneVPrint[s]); w; w = PtWidgetBrotherBehind(w)) {
        if (std::string(ApName(w)) == "PtLabelNameVPrint") name = w;
        if (std::string(ApName(w)) == "PtLabelSidePrint") side = w;
      }
      ASSERT_TRUE(name && side) << s;
      EXPECT_EQ(std::string(PtGetString(name, Pt_ARG_TEXT_STRING)), names[s]);
      for (PtWidget_t* label : {name, side}) {
        const char* font = PtGetString(label, Pt_ARG_TEXT_FONT);
        PhRect_t e{};
        PfExtentText(&e, nullptr, font, PtGetString(label, Pt_ARG_TEXT_STRING), 0);
        PhArea_t a{};
        PtWidgetArea(label, &a);
        // The extent's corners are inclusive, hence + 1. Four pixels of the label's width are kept
        // out as margins: in a label 100 wide the text may take 96.
        EXPECT_LE(e.lr.x - e.ul.x + 1, a.size.w - 4) << s << " " << PtGetString(label, Pt_ARG_TEXT_STRING) << " "
                                                     << font;
      }
      PhArea_t n{}, d{};
      PtWidgetArea(name, &n);
      PtWidgetArea(side, &d);
      EXPECT_LE(n.pos.x + n.size.w, d.pos.x) << "the side stands clear of the name";
    }
    EXPECT_EQ(std::string(PtGetString(ApWidget("PtLabelNameVPrint"), Pt_ARG_TEXT_FONT)).substr(0, 4), "helv");
    destroyPrintFrame();
  }
  // The environment outlasts the test, so later ones would run in French without this.
  setenv("ABLANG", "en_US", 1);
}

// Slots 0 and 10 take the same place on pages 1 and 2. The probe point, 12 right and 197 down from
// a pane's corner, has the pane's background colour when a pane is there and paper white when not.
TEST_F(PrintFrameTest, RenderedPagesShowEachPagesPanes) {
  put(0);
  put(10);
  const std::string pdf = printToFile("render.pdf");
  ASSERT_EQ(pdfPages(pdf), 2);
  // Page 2: slot 10's pane where slot 0's stood, nothing in slot 11's place.
  const PhPoint_t pane = printSlotOnFirstPage(0), empty = printSlotOnFirstPage(1);
  EXPECT_TRUE(near(pdfPixel(pdf, 2, pane.x + 12, pane.y + 197), 0xF0FFF2, 6));
  EXPECT_TRUE(near(pdfPixel(pdf, 2, empty.x + 12, empty.y + 197), 0xFFFFFF, 6));
  EXPECT_TRUE(near(pdfPixel(pdf, 1, empty.x + 12, empty.y + 197), 0xFFFFFF, 6));
  const std::string words = run("pdftotext -f 2 -l 2 '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(words.find("2/2"), std::string::npos);
  EXPECT_NE(words.find("V10"), std::string::npos);
}

// Two ways to print nothing: a cancelled dialog returns 0, a missing printer returns -1. Neither
// may leave the frame or a spool folder behind.
TEST_F(PrintFrameTest, CancelOrPrinterFailureLeavesNothing) {
  putRange(0, 3);
  mode_config_print = 1;
  printerReady();
  td::answer("cancel");
  EXPECT_EQ(launchMsgPrintVesselList(), 0);
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
  EXPECT_EQ(printedRecapTables(), 0);
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));
  // No printer: the alert, no dialog, no frame.
  for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers"}) fs::remove_all(dev(d));
  // The count must rise by exactly one: the alert comes up and the print selection does not.
  const uint64_t before = td::dialogs();
  td::answer("1");
  EXPECT_EQ(launchMsgPrintVesselList(), -1);
  EXPECT_EQ(td::dialogs(), before + 1);
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));
}

// Page images use the Filled rule: the highest filled slot is 59, so six pages, where the Acquired
// rule would stop at slot 45 with five. With 60 / 2 = 30 recap rows, two more follow, eight in
// all.
TEST_F(PrintFrameTest, PageImagesOfTheSavedExaminationDecode) {
  // Acquired up to slot 45, filled up to slot 59 (not acquired after 45):
  // six review pages, the recap's 30 rows continue on a second recap page.
  putRange(0, 45);
  putRange(46, 59, false);
  mode_config_print = 1;
  writeConfigPrintInFile();
  const std::string path = "/home/ArchiveExam/exam_images";
  ASSERT_EQ(saveProtoExamFile(&exam_, path, SAVE_MODE_EXAM), 0);
  const std::vector<diagtest::PageImage> images = diagtest::pageImages(dev(path));
  ASSERT_EQ(images.size(), 8u);
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].number, static_cast<int>(i));
    EXPECT_EQ(images[i].type, 1);
    const std::string jpg = root_ + "/page" + std::to_string(i) + ".jpg";
    std::FILE* out = std::fopen(jpg.c_str(), "wb");
    std::fwrite(images[i].jpeg.data(), 1, images[i].jpeg.size(), out);
    std::fclose(out);
    const std::string ppm = jpg + ".ppm";
    run("djpeg -pnm '" + jpg + "' > '" + ppm + "' 2>/dev/null");
    const std::string head = run("head -c 20 '" + ppm + "'");
    EXPECT_EQ(head.rfind("P6\n960 1272", 0), 0u) << i;
  }
  // Slot 45 on page 5 in its place (right column, third row), slot 44 beside it.
  const std::string page5 = root_ + "/page4.jpg.ppm";
  const PhPoint_t right = printSlotOnFirstPage(45), left = printSlotOnFirstPage(44);
  // The tolerance is twice the one used for the PDF, as JPEG changes colours slightly.
  EXPECT_TRUE(near(ppmPixel(page5, right.x + 12, right.y + 197), 0xF0FFF2, 12));
  EXPECT_TRUE(near(ppmPixel(page5, left.x + 12, left.y + 197), 0xF0FFF2, 12));
  EXPECT_TRUE(near(ppmPixel(page5, 3, 3), 0xFFFFFF, 12));
  // The reader skips the pages and finds the vessels.
  FILE* in = std::fopen(dev(path).c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::unique_ptr<Exam> back(loadProtoExam(in));
  std::fclose(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->vessels.size(), 60u);
}

}  // namespace

namespace {

// The two lists differ in their page count: twelve vessels in order need slots 0 to 11 and two
// pages, while the single entry left in slot 7 would give one. So two images prove that a list was
// built, and the entry found in slot 7 afterwards shows that the former one was given back.
TEST_F(PrintFrameTest, PageImagesWithTheReviewClosedFollowTheReviewsOrder) {
  // Twelve vessels in the examination, the review closed: the slot list is
  // made as the review would (acquisition order here), then given back.
  putRange(0, 11);
  Vessel* before = listVinOrder[3];
  std::fill(listVinOrder, listVinOrder + NB_SLOTS_PREVIEW, nullptr);
  listVinOrder[7] = before;
  for (size_t k = 0; k < exam_.vessels.size(); ++k) exam_.vessels[k]->v.position = static_cast<uint8_t>(k);
  flag_preview = 0;
  flag_optimize_preview = 1;
  mode_config_print = 0;
  // Needed with the review closed: ReviewSlots reads the print configuration back from the file,
  // so mode 0 has to be stored there.
  writeConfigPrintInFile();
  const std::string path = "/home/ArchiveExam/exam_closed";
  ASSERT_EQ(saveProtoExamFile(&exam_, path, SAVE_MODE_EXAM), 0);
  flag_optimize_preview = 0;
  EXPECT_EQ(diagtest::pageImages(dev(path)).size(), 2u);
  EXPECT_EQ(listVinOrder[7], before);
  EXPECT_EQ(listVinOrder[0], nullptr);
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
}

}  // namespace

namespace {

// The snapshot page and the letter, printed from their windows.
class SinglePagePrintTest : public PrintFrameTest {
 protected:
  // This function hides the base's, so it has to call it for the headless set-up and the print
  // resources.
  static void SetUpTestSuite() {
    PrintFrameTest::SetUpTestSuite();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag/windows.json");
    ApLoadResources(TCD_SOURCE_DIR "/diag/tests/resources/letter_print_test.json");
  }
  void TearDown() override {
    for (const char* m : {"dialog_letter", "presentation"})
      if (PtWidget_t* w = ApWidget(m)) PtDestroyWidget(w);
    flag_snapshot = 0;
    freeLetter();
    PrintFrameTest::TearDown();
  }
  // Reads the stored letter through a widget of its own, so the result doesn't depend on what the
  // letter window shows. The text is copied before the widget is destroyed.
  static std::string letterText() {
    PtWidget_t* w = PtCreateWidget(PtMultiText, Pt_NO_PARENT, 0, nullptr);
    loadLetter(w);
    std::string out = PtGetString(w, Pt_ARG_TEXT_STRING);
    PtDestroyWidget(w);
    return out;
  }
};

TEST_F(SinglePagePrintTest, SnapshotPageFromTheTopOfAScrolledReview) {
  // The set-up callback does nothing, so the header labels are filled by the setInfoPres call
  // below.
  ASSERT_NE(ApLinkWindow(nullptr, "presentation", [](PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return 0; }),
            nullptr);
  setInfoPres(&exam_, ApWidget("PtLabelExamByPres"), ApWidget("PtLabelReferedByPres"),
              ApWidget("PtLabelNamePatientPres"), ApWidget("PtLabelAdressUserP"), ApWidget("PtLabelDatePres"),
              ApWidget("PtLabelProtocolNamePres"));
  flag_snapshot = 1;
  PtWidget_t* scroll = ApWidget("PtScrollContainerPres");
  PtWidget_t* page = ApWidget("PtPaneFrameP");
  // Minus 400 moves the page up, so a print of just the visible part would begin 400 pixels down.
  const PhPoint_t down{0, -400};
  PtSetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &down, 0);
  printerReady();
  // Cancel: nothing printed, the page stays where it was.
  td::answer("cancel");
  EXPECT_EQ(launchMsgPrintPane(), 0);
  EXPECT_EQ(PtWidgetParent(page), scroll);
  EXPECT_FALSE(fs::exists(dev("/var/spool/print")));

  td::answer("file /tmp/snapshot.pdf");
  EXPECT_EQ(launchMsgPrintPane(), 0);
  const std::string pdf = dev("/tmp/snapshot.pdf");
  ASSERT_EQ(pdfPages(pdf), 1);
  // The page from its top: the header is on it, no print frame was made.
  const std::string words = run("pdftotext '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(words.find("Examinated by"), std::string::npos);
  EXPECT_NE(words.find("Carotid"), std::string::npos);
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
  // The page is back under its scroll container, now at the top rather than at -400.
  EXPECT_EQ(PtWidgetParent(page), scroll);
  PhPoint_t* at = nullptr;
  PtGetResource(scroll, Pt_ARG_SCROLL_AREA_POS, &at, 0);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->y, 0);
}

// Storing the letter depends on confirming the dialog, not on the printing: cancel stores nothing,
// a failed job still stores the text.
TEST_F(SinglePagePrintTest, LetterKeepsItsTextWhenThePrinterFails) {
  ASSERT_NE(ApLinkWindow(nullptr, "dialog_letter"), nullptr);
  PtWidget_t* edited = ApWidget("PtMultiTextLetter");
  PtSetResource(edited, Pt_ARG_TEXT_STRING, "Normal flow in both arteries.", 0);
  printerReady();
  // Cancel stores nothing.
  td::answer("cancel");
  EXPECT_EQ(launchMsgPrintLetter(), 0);
  EXPECT_EQ(letterText(), "");
  // A print file the job cannot write: the printer alert tells it, and the
  // letter is stored all the same.
  td::answer("file /no/such/folder/letter.pdf");
  // Second answer in the queue, for the printer alert that follows the failed job.
  td::answer("1");
  const uint64_t before = td::dialogs();
  EXPECT_EQ(launchMsgPrintLetter(), 0);
  EXPECT_EQ(td::dialogs(), before + 2) << "the print selection, then the printer alert";
  EXPECT_EQ(letterText(), "Normal flow in both arteries.");
  EXPECT_EQ(text("PtLabelProtocolNameLetter_Print1"), "Carotid");
  PhPoint_t pos{0, 0};
  PtWidgetPos(ApWidget("PtScrollContainerLetterPrint"), &pos);
  // The container to print is back at its place outside the window, under its own dialog.
  EXPECT_EQ(pos.x, -2000);
  EXPECT_EQ(PtWidgetParent(ApWidget("PtScrollContainerLetterPrint")), ApWidget("dialog_letter"));

  td::answer("file /tmp/letter.pdf");
  EXPECT_EQ(launchMsgPrintLetter(), 0);
  const std::string pdf = dev("/tmp/letter.pdf");
  ASSERT_EQ(pdfPages(pdf), 1);
  const std::string words = run("pdftotext '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(words.find("Normal flow in both arteries."), std::string::npos);
  EXPECT_NE(words.find("Martin Claire"), std::string::npos);

  // No printer: the alert, -1, nothing printed.
  for (const char* d : {"/dev/usb", "/dev/usbpar0", "/dev/printers"}) fs::remove_all(dev(d));
  fs::remove(pdf);
  td::answer("1");
  EXPECT_EQ(launchMsgPrintLetter(), -1);
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace

namespace {

// flag_preview is 1 from SetUp and flag_snapshot is set here, so writeReviewPageImages takes its
// short path: the scroll container goes out as image 0 and no print frame is made.
TEST_F(SinglePagePrintTest, SnapshotViewSavesOnePageImage) {
  ASSERT_NE(ApLinkWindow(nullptr, "presentation", [](PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return 0; }),
            nullptr);
  flag_snapshot = 1;
  const std::string path = dev("/tmp/pages");
  FILE* f = std::fopen(path.c_str(), "wb+");
  ASSERT_NE(f, nullptr);
  // The reader's offset: the version word and the patient card come first.
  const std::string head(4 + 552, '\0');
  std::fwrite(head.data(), 1, head.size(), f);
  EXPECT_EQ(writeReviewPageImages(f), 0);
  std::fclose(f);
  const auto images = diagtest::pageImages(path);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].number, 0);
  EXPECT_EQ(images[0].type, 1);
  EXPECT_EQ(ApWidget("framePrint"), nullptr);
}

}  // namespace
