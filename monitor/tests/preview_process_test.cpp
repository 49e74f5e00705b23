// The preview, the letter and printing driven as a user would, on the
// tcdmonitor program running on the simulated board: a recording stopped,
// the print key opening the preview and the print dialog, a letter in two
// fonts saved and printed, the page exported as a JPEG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/records/fiche_patient.h"
#include "common/tests/unreadable_models.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/driver_socket.h"
#include "platform/gui/testing/xvfb_child.h"

namespace {

namespace fs = std::filesystem;
using monitor_test::readFile;

std::string run(const std::string& cmd) { return monitor_test::shellOutput(cmd); }

int pdfPages(const fs::path& pdf) {
  const std::string info = run("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Share of pixels in a rectangle of a screenshot that differ from white and
// from the grey of the window background: how much is drawn there.
double drawnShare(const fs::path& png, int x0, int y0, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return -1;
  const unsigned char* base = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  long drawn = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const uint32_t px = reinterpret_cast<const uint32_t*>(base + y * stride)[x] & 0xFFFFFF;
      if (px != 0xFFFFFF && px != 0xD0D0D0) ++drawn;
    }
  cairo_surface_destroy(s);
  return double(drawn) / (double(w) * h);
}

class PreviewProcess : public monitor_test::ProgramChildTest {
 protected:
  PreviewProcess() : ProgramChildTest("tcd-preview-proc-") {}

  void prepareRoot() {
    fs::create_directories(root_ / "home/config");
    fs::create_directories(root_ / "home/RestoreExam");
    fs::create_directories(root_ / "home/letter");
    fs::create_directories(root_ / "tmp");
    // A printer the program finds ready.
    for (const char* d : {"dev/usb", "dev/usbpar0", "dev/printers"}) fs::create_directories(root_ / d);
    // The export dialog last used for a page image on the local disk.
    monitor_test::writeLocalExportChoice(root_, 3);
    setenv("TCD_ROOT", root_.c_str(), 1);
    FichePatient p{};
    std::strcpy(p.Name, "BERNARD");
    std::strcpy(p.FirstName, "Paul");
    p.BirthDay = 3;
    p.BirthMonth = 4;
    p.BirthYear = 1955;
    writeFichePatient(&p);
    FicheUser u{};
    std::strcpy(u.NameSection, "user1");
    std::strcpy(u.Name, "Morel");
    std::strcpy(u.FirstName, "Claire");
    std::strcpy(u.AddressL1, "Hopital Nord");
    writeUserInFileInit(&u);
    monitor_test::writeDefaultPreset(root_, 6, "ThreeGates");
  }

  void start(const std::string& driver, const std::vector<std::string>& args = {"1", "ThreeGates"}) {
    pid_ = monitor_test::startMonitorProgram(root_, args, driver);
    ASSERT_GE(pid_, 0);
  }
  void runUserSession() {
    prepareRoot();
    const std::string r = root_.string();
    std::string script =
        "wait widget monitoring realized 1 30000\n"
        "sleep 1000\n"
        "click PtButtonStartMonitoring\n"
        "sleep 2000\n"
        "click PtButtonStopMonitoring\n"
        "sleep 500\n"
        // The print key: the preview opens, then the print dialog.
        "answer file /tmp/page.pdf\n"
        "click PtButtonPrintPage\n"
        "wait widget presentation realized 1 20000\n"
        "sleep 500\n"
        "screenshot " + r + "/preview.png\n"
        "click PtButtonLetter\n"
        "wait widget dialog_letter realized 1 10000\n"
        "type Dear colleague\n";
    // "colleague" selected and set in a bold font.
    for (int i = 0; i < 9; ++i) script += "key Left shift\n";
    script +=
        "answer helv14b\n"
        "key F1\n"
        "key End\n"
        "key Return\n"
        "type The monitoring was normal.\n"
        "key s ctrl\n"
        "expect PtButtonOkLetter blocked 1\n"
        "sleep 300\n"
        "screenshot " + r + "/letter.png\n"
        "answer file /tmp/letter.pdf\n"
        "key p ctrl\n"
        "sleep 500\n"
        "key Escape\n"
        "sleep 500\n"
        "get PtPaneFrameP dim\n"
        "click PtButtonExport\n"
        "wait widget dialog_export realized 1 10000\n"
        "expect PtToggleButtonPreview set 1\n"
        "set PtTextNameExport text_string page\n"
        "click PtButtonExportOk\n"
        "sleep 3000\n"
        "quit 0\n";
    start(script);
    ASSERT_EQ(monitor_test::waitChildExit(pid_, 120000), 0) << out();

    // The page: one page with its header as text.
    const fs::path page = root_ / "tmp/page.pdf";
    ASSERT_TRUE(fs::exists(page)) << out();
    EXPECT_EQ(pdfPages(page), 1);
    const std::string pageText = run("pdftotext '" + page.string() + "' -");
    EXPECT_NE(pageText.find("Morel Claire"), std::string::npos) << pageText;
    EXPECT_NE(pageText.find("BERNARD Paul, M"), std::string::npos) << pageText;
    EXPECT_NE(pageText.find("ThreeGates"), std::string::npos) << pageText;

    // The letter: its header and its text, in two fonts.
    const fs::path letter = root_ / "tmp/letter.pdf";
    ASSERT_TRUE(fs::exists(letter)) << out();
    EXPECT_EQ(pdfPages(letter), 1);
    const std::string letterText = run("pdftotext '" + letter.string() + "' -");
    EXPECT_NE(letterText.find("Dear colleague"), std::string::npos) << letterText;
    EXPECT_NE(letterText.find("The monitoring was normal."), std::string::npos) << letterText;
    EXPECT_NE(letterText.find("Morel Claire"), std::string::npos) << letterText;
    const std::string fonts = run("pdffonts '" + letter.string() + "' 2>/dev/null");
    EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;

    // The page image: found where the export dialog put it, a JPEG of the page.
    std::string jpg;
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.path().filename() == "page.jpg") jpg = e.path().string();
    ASSERT_FALSE(jpg.empty()) << out();
    // The whole page as printed, not the window that shows part of it.
    const std::string o = out(), key = "get PtPaneFrameP dim -> ok ";
    const size_t at = o.find(key);
    ASSERT_NE(at, std::string::npos) << o;
    int pageW = 0, pageH = 0;
    ASSERT_EQ(std::sscanf(o.c_str() + at + key.size(), "%d,%d", &pageW, &pageH), 2);
    EXPECT_GT(pageH, 768);
    EXPECT_EQ(run("djpeg -pnm '" + jpg + "' | head -c 12").rfind("P6\n" + std::to_string(pageW) + " " + std::to_string(pageH) + "\n", 0), 0u)
        << run("djpeg -pnm '" + jpg + "' | head -c 12");

    // Screenshots: the header and the snapshot of the preview are drawn,
    // the letter shows its header and text.
    EXPECT_GT(drawnShare(root_ / "preview.png", 520, 10, 300, 100), 0.02) << "preview header";
    EXPECT_GT(drawnShare(root_ / "preview.png", 0, 130, 1024, 560), 0.2) << "preview snapshot";
    EXPECT_GT(drawnShare(root_ / "letter.png", 520, 10, 300, 100), 0.02) << "letter header";
    EXPECT_GT(drawnShare(root_ / "letter.png", 112, 120, 400, 60), 0.01) << "letter text";
  }
};

TEST_F(PreviewProcess, PreviewLetterPrintAndPageImageAsAUserWould) { runUserSession(); }

// A broken picture tool costs the archive its preview page, not the
// recording: the save succeeds without it and the archive opens again.
TEST_F(PreviewProcess, BrokenPictureToolStillSavesTheRecording) {
  prepareRoot();
  setenv("PHS_TO_BMP_FAIL", "1", 1);
  start("wait widget monitoring realized 1 30000\n"
        "sleep 1000\n"
        "click PtButtonStartMonitoring\n"
        "sleep 1500\n"
        "click PtButtonStopMonitoring\n"
        "sleep 500\n"
        "click PtButtonExitMonitoring\n"
        "wait widget Save_monitoring realized 1 30000\n"
        "click PtButtonSaveMonitoringYes\n"
        "sleep 15000\n"
        "quit 3\n");
  unsetenv("PHS_TO_BMP_FAIL");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  EXPECT_NE(out().find("the archive is saved without it"), std::string::npos) << out();
  std::string archive;
  for (const auto& e : fs::directory_iterator(root_ / "home/ArchiveExam"))
    if (e.path().filename().string().rfind("monit", 0) == 0) archive = e.path().filename().string();
  ASSERT_FALSE(archive.empty()) << out();
  {
    // No preview section: the user card follows the patient card at once.
    std::ifstream in(root_ / "home/ArchiveExam" / archive, std::ios::binary);
    std::string head(560, '\0');
    in.read(head.data(), 560);
    EXPECT_NE(head.compare(556, 4, std::string("TAG\0", 4)), 0);
  }
  start("wait widget monitoring realized 1 30000\nsleep 500\nquit 0\n", {"2", archive});
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
}

// The print key during a live acquisition without recording: the
// acquisition stops first (more stop frames on the board than a plain
// run), then the preview and the print dialog open; Cancel prints nothing.
TEST_F(PreviewProcess, PrintKeyWhileLiveStopsTheAcquisitionFirst) {
  prepareRoot();
  constexpr int kStopFft = 18;
  auto stops = [&] {
    const std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
    return int(std::count(f.begin(), f.end(), kStopFft));
  };
  start("wait widget monitoring realized 1 30000\nwait pulse 200 30000\nquit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  const int plain = stops();
  fs::remove(root_ / "board.log");
  start("wait widget monitoring realized 1 30000\n"
        "wait pulse 200 30000\n"
        "answer cancel\n"
        "key p ctrl\n"
        "wait widget presentation realized 1 20000\n"
        "sleep 500\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  EXPECT_GT(stops(), plain) << out();
  EXPECT_NE(out().find("printsel=cancel"), std::string::npos) << out();
  EXPECT_FALSE(fs::exists(root_ / "var/spool/print"));
}

// The page's picture of the window is the window from its first row: the
// first row's probe titles, units and index captions are on the page where
// they are on the screen (the picture started 19 rows down for a title bar
// this window does not have).
TEST_F(PreviewProcess, PagePictureStartsAtTheWindowsFirstRow) {
  prepareRoot();
  const std::string r = root_.string();
  start("wait widget monitoring realized 1 30000\n"
        "wait pulse 200 30000\n"
        "screenshot " + r + "/window.png\n"
        "answer cancel\n"
        "key p ctrl\n"
        "wait widget presentation realized 1 20000\n"
        "snapshot PtImageAreaSnapshot " + r + "/picture.png\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  cairo_surface_t* window = cairo_image_surface_create_from_png((root_ / "window.png").c_str());
  cairo_surface_t* picture = cairo_image_surface_create_from_png((root_ / "picture.png").c_str());
  ASSERT_EQ(cairo_surface_status(window), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(picture), 1022);
  ASSERT_EQ(cairo_image_surface_get_height(picture), 709);
  auto at = [](cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  };
  // The titles' rows: the same pixels on the page as on the screen (the
  // acquisition stopped by the print key changes a few).
  long same = 0, all = 0;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 1022; ++x, ++all) same += at(window, x, y) == at(picture, x, y);
  EXPECT_GT(double(same) / double(all), 0.95) << same << " of " << all;  // 19 rows down: a third
  cairo_surface_destroy(window);
  cairo_surface_destroy(picture);
}

// Every letter model that cannot be read (a link loop, a FIFO, a folder, a
// name that is gone, a damaged file) chosen with F2 in the letter window is
// named with its reason in an alert, and the letter keeps its text.
TEST_F(PreviewProcess, EveryLetterModelThatCannotBeReadIsNamedWithItsReason) {
  prepareRoot();
  const std::vector<lettertest::UnreadableModel> models = lettertest::makeUnreadableModels(root_);
  const fs::path sock = root_ / "driver.sock";
  start("socket:" + sock.string());
  guitest::DriverSocket driver(sock.string(), std::chrono::seconds(30), 90);
  ASSERT_EQ(driver("wait widget monitoring realized 1 30000"), "ok") << out();
  EXPECT_EQ(driver("answer cancel"), "ok");
  EXPECT_EQ(driver("click PtButtonPrintPage"), "ok");
  ASSERT_EQ(driver("wait widget presentation realized 1 30000"), "ok") << out();
  EXPECT_EQ(driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(driver("wait widget dialog_letter realized 1 30000"), "ok") << out();
  EXPECT_EQ(driver("type kept"), "ok");
  lettertest::chooseEachByF2(driver, models);
  driver("quit 0");
  EXPECT_EQ(monitor_test::waitChildExit(pid_, 60000), 0) << out();
  lettertest::expectEachTold(out(), models);
}

// The same on a real display: an Xvfb display of its own.
TEST_F(PreviewProcess, UnderXvfb) {
  if (!getenv("DISPLAY") || !getenv("TCD_TEST_DISPLAY")) return guitest::runCurrentTestUnderXvfb("TCD_TEST_DISPLAY=1", 200);
  runUserSession();
}

}  // namespace
