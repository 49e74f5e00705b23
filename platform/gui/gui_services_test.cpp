// Dialogs from other threads, child processes, printing and the SDL window.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/display.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/gui_internal.h"
#include "platform/gui/photon.h"
#include "platform/gui/testing/xvfb_child.h"
#include "platform/print/pp_print.h"
#include "platform/proc/pt_spawn.h"

namespace fs = std::filesystem;

namespace {

// Reads what the command writes to standard output, in pieces of up to 255 characters joined in
// order. The exit status from pclose is dropped, so an empty result can mean that the command
// could not be started, that it failed or that it printed nothing.
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

// Skips the six characters of "Pages:" and lets atoi pass over the blanks, so "Pages:   2" gives
// 2. Without that label the result is -1, which no expected page count equals, so output from a
// failed pdfinfo cannot pass.
int pdfPages(const std::string& info) {
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : atoi(info.c_str() + at + 6);
}

class GuiServices : public ::testing::Test {
 protected:
  // The folder name carries the process number and the test name, so tests running at the same
  // time do not share a tree. TCD_HEADLESS is set before PtInit, and TCD_ROOT is set last, once
  // the folders below it exist.
  void SetUp() override {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    root_ = fs::temp_directory_path() / ("gui_services_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "home");
    setenv("TCD_ROOT", root_.c_str(), 1);
  }
  // Only the files go. TCD_ROOT keeps naming the removed folder until the next SetUp replaces it.
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// The worker opens the dialog between PtEnter and PtLeave and stays inside PtAlert until this
// thread answers it. Buttons count from 1 in the order of the array, so "No" comes back as 2.
TEST_F(GuiServices, ModalAlertFromAnotherThreadUnderTheLibraryLockIsAnsweredByScript) {
  // -1 stands for "not answered yet"; the loop below relies on real button numbers being positive.
  std::atomic<int> result{-1};
  // Read before the worker starts. If it were read afterwards the dialog might already be counted,
  // and the wait for before + 1 would be for a second dialog that never comes.
  uint64_t before = td::dialogs();
  std::thread worker([&] {
    PtEnter(0);
    const char* buttons[] = {"Yes", "No", "Cancel"};
    result = PtAlert(nullptr, nullptr, "Save", nullptr, "Save the monitoring ?", "helv14", 3, buttons, nullptr, 1,
                     3, Pt_MODAL);
    PtLeave(0);
  });
  ASSERT_TRUE(td::waitDialogs(before + 1, 5000));
  std::string reply;
  EXPECT_TRUE(td::command("answer No", reply));
  // The deadline keeps a lost answer from pumping events for ever. PtBkgdHandlerProcess has to be
  // called from here because no main loop runs in this test.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (result < 0 && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
  // The worker uses result by reference, so it must have ended before this frame goes away.
  worker.join();
  EXPECT_EQ(result, 2);
}

// A dialog is as wide as its title: a long title over a short message or a
// prompt's field shows whole in the title bar.
TEST_F(GuiServices, AlertTitleLongerThanItsMessageShowsWhole) {
  // The second case has no message at all and the third goes through PtPrompt, so in none of them
  // can the width come from the message text.
  struct Case {
    const char* title;
    const char* message;
    bool prompt;
  } cases[] = {
      {"Recording of the monitoring spectrum impossible", "Disk full", false},
      {"Enregistrement du spectre du monitoring impossible", "", false},
      {"Name of the new configuration of the monitoring", "Name :", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::atomic<int> result{-1};
    const uint64_t before = td::dialogs();
    std::thread worker([&] {
      PtEnter(0);
      const char* b[] = {"OK"};
      // The field buffer may live on the worker's stack because PtPrompt returns only after the
      // answer.
      char text[16] = "";
      result = c.prompt ? PtPrompt(nullptr, nullptr, c.title, nullptr, c.message, nullptr, 1, b, nullptr, 1, 1,
                                   sizeof text, text, nullptr, nullptr, 0)
                        : PtAlert(nullptr, nullptr, c.title, nullptr, c.message, "helv14", 1, b, nullptr, 1, 1, 0);
      PtLeave(0);
    });
    ASSERT_TRUE(td::waitDialogs(before + 1, 5000));
    {
      // The scan runs inside this thread's own PtEnter and PtLeave, while the worker is still
      // waiting in its dialog.
      PtEnter(0);
      // The checks on the width sit in the callback and run only for a matching label. Counting
      // the matches keeps the test from passing when no label carries the title.
      int bars = 0;
      gui::forEachWidget([&](PtWidget_t* w) {
        if (!PtWidgetIsClass(w, PtLabel) || w->destroyed || gui::resString(w, Pt_ARG_TEXT_STRING) != c.title) return;
        ++bars;
        // Both corners of the extent belong to the text, hence the + 1 below: corners 0 and 99
        // mean 100 pixels.
        const PhRect_t e = gui::textExtent(c.title, gui::resString(w, Pt_ARG_TEXT_FONT));
        // The margin is taken off on both sides: a label 300 wide with a margin of 2 leaves 296
        // pixels for the title.
        const int inner = w->area.size.w - 2 * int(gui::resLong(w, Pt_ARG_MARGIN_WIDTH, 2));
        EXPECT_LE(e.lr.x - e.ul.x + 1, inner);
        // A label wide enough for its text would still be cut if it ran past its parent, so its
        // right edge is checked too.
        EXPECT_LE(w->area.pos.x + w->area.size.w, w->parent->area.size.w);
      });
      EXPECT_EQ(bars, 1);
      PtLeave(0);
    }
    td::answer("1");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result < 0 && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
    worker.join();
    EXPECT_EQ(result, 1);
  }
}

// A letter marked with '&' in a button's text chooses that button, typed in
// either case; other letters do nothing, and a prompt's field keeps them.
TEST_F(GuiServices, MarkedLetterOfAButtonAnswersTheAlertInEitherCase) {
  // The last two cases are the negative ones: 'k' is not marked on either button, and "Yes" and
  // "No" carry no mark, so 'y' must not act as a shortcut just because a button begins with it.
  struct Case {
    std::vector<const char*> buttons;
    uint32_t key;
    int chosen;  // 0: the key does not answer (the script then takes the last button)
  } cases[] = {
      {{"&Ok"}, 'o', 1}, {{"&Ok"}, 'O', 1}, {{"&Yes", "&No"}, 'n', 2},
      {{"&Yes", "&No"}, 'Y', 1}, {{"&Yes", "&No"}, 'k', 0}, {{"Yes", "No"}, 'y', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons[0]) + " " + char(c.key));
    // A new result for each case, so that the answer to the previous alert cannot end the wait for
    // this one.
    std::atomic<int> result{-1};
    const uint64_t before = td::dialogs();
    std::thread worker([&] {
      PtEnter(0);
      result = PtAlert(nullptr, nullptr, "Alert", nullptr, "Export failed", "helv14", int(c.buttons.size()),
                       const_cast<const char**>(c.buttons.data()), nullptr, 1, 1, Pt_MODAL);
      PtLeave(0);
    });
    ASSERT_TRUE(td::waitDialogs(before + 1, 5000));
    td::pressKey(c.key);
    // After a key that must not answer, the alert has to be still open. It is then closed through
    // the script with the last button, for example "2" for Yes and No, so that the worker can end.
    if (!c.chosen) {
      EXPECT_EQ(result, -1);
      td::answer(std::to_string(c.buttons.size()));
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result < 0 && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
    worker.join();
    EXPECT_EQ(result, c.chosen ? c.chosen : int(c.buttons.size()));
  }

  std::atomic<int> result{-1};
  // Declared outside the worker, because the text is compared after the thread has ended.
  char text[16] = "";
  const uint64_t before = td::dialogs();
  std::thread worker([&] {
    PtEnter(0);
    const char* b[] = {"&Ok", "&Cancel"};
    result = PtPrompt(nullptr, nullptr, "New directory", nullptr, "Name :", nullptr, 2, b, nullptr, 1, 2, sizeof text,
                      text, nullptr, nullptr, 0);
    PtLeave(0);
  });
  ASSERT_TRUE(td::waitDialogs(before + 1, 5000));
  // 'c' and 'o' are the marked letters of Cancel and Ok. In a prompt they must land in the field
  // instead of pressing a button, and Return then answers with button 1.
  td::typeText("co");
  td::pressKey(Pk_Return);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (result < 0 && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(text, "co");
}

// These dialogs run on the test's own thread, which is held until they close. Each answer is
// therefore queued before the call that uses it.
TEST_F(GuiServices, QueuedAnswersCompleteTheStandardDialogs) {
  td::answer("2");
  const char* b[] = {"OK", "Cancel"};
  EXPECT_EQ(PtAlert(nullptr, nullptr, "t", nullptr, "m", nullptr, 2, b, nullptr, 1, 2, 0), 2);
  // The part before the bar is the button and the part after it is the text of the field.
  td::answer("1|newdir");
  char text[64] = "";
  EXPECT_EQ(PtPrompt(nullptr, nullptr, "New directory", nullptr, "Name :", nullptr, 2, b, nullptr, 1, 2,
                     sizeof text, text, nullptr, nullptr, 0),
            1);
  EXPECT_STREQ(text, "newdir");
  PtFileSelectionInfo_t info{};
  // No folder to show: the selector fails.
  EXPECT_EQ(PtFileSelection(nullptr, nullptr, "Load letter", "/home/letter", "*", "Load", "Cancel", "nsd", &info, 0),
            -1);
  // The program's /home/letter is this folder below TCD_ROOT. The selector reports the path as the
  // program sees it, without the root in front.
  fs::create_directories(root_ / "home/letter");
  td::answer("/home/letter/model1");
  EXPECT_EQ(PtFileSelection(nullptr, nullptr, "Load letter", "/home/letter", "*", "Load", "Cancel", "nsd", &info, 0), 0);
  // The return value 0 only says that the selector worked; the button pressed is in info.ret.
  EXPECT_EQ(info.ret, Pt_FSDIALOG_BTN1);
  EXPECT_STREQ(info.path, "/home/letter/model1");
  td::answer("cancel");
  EXPECT_EQ(PtFontSelection(nullptr, nullptr, "Select a font", "times12", -1, 51, "Brix Medical"), nullptr);
  td::answer("helv14b");
  EXPECT_STREQ(PtFontSelection(nullptr, nullptr, "Select a font", "times12", -1, 51, "Brix Medical"), "helv14b");
}

// An exit status lies between 0 and 255, so -100 can only mean that the callback has not run.
int g_status = -100;
std::thread::id g_cb_thread;
// Notes the thread as well as the status, so the test can tell that the callback ran on the
// pumping thread.
void ended(void*, int status) {
  g_status = status;
  g_cb_thread = std::this_thread::get_id();
}

TEST_F(GuiServices, SpawnEndCallbacksArriveInsideBackgroundProcessing) {
  const char* argv[] = {"sh", "-c", "exit 3", nullptr};
  // Reset here because the loop below waits for this global to change.
  g_status = -100;
  ASSERT_GT(PtSpawn("/bin/sh", argv, nullptr, nullptr, ended, nullptr, nullptr), 0);
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_status == -100 && std::chrono::steady_clock::now() < end) PtBkgdHandlerProcess();
  EXPECT_EQ(g_status, 3);
  // g_status is a plain int read by the loop, which is sound only if the callback runs on this
  // same thread.
  EXPECT_EQ(g_cb_thread, std::this_thread::get_id());

  // Device programs run from the device root; a missing one cannot start.
  fs::path card = root_ / "home" / "fiche_patient";
  // The temporary stream is closed at the end of the statement. The script must be fully written
  // and no longer open for writing when it is executed.
  std::ofstream(card) << "#!/bin/sh\nexit 7\n";
  // A newly written file has no execute permission, and without it the program could not be
  // started.
  fs::permissions(card, fs::perms::owner_all);
  const char* cargv[] = {"fiche_patient", "0", nullptr};
  // The result is the exit code itself. A program that cannot start gives -1, which no exit code
  // between 0 and 255 can be confused with.
  EXPECT_EQ(PtSpawnWait("/home/fiche_patient", cargv, nullptr, nullptr, nullptr), 7);
  EXPECT_EQ(PtSpawnWait("/home/no_such_program", cargv, nullptr, nullptr, nullptr), -1);
  char* sargv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 4"), nullptr};
  // P_WAIT also returns the plain exit code: 4, not the 1024 that a raw wait status would hold.
  EXPECT_EQ(spawnv(P_WAIT, "/bin/sh", sargv), 4);
  // Shell commands see device paths inside the root.
  EXPECT_EQ(platform::system("echo hi > /tmp/out.txt"), 0);
  // The command wrote to /tmp/out.txt, yet the file is found under the test's own root.
  EXPECT_TRUE(fs::exists(root_ / "tmp" / "out.txt"));
}

TEST_F(GuiServices, PrintedWidgetIsAOnePagePdf) {
  // "command -v" prints the path of a program it finds and nothing otherwise, so empty output
  // means that the tool is absent.
  if (run("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo is not installed";
  PtWidget_t* win = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
  // The same 600 by 800 as the canvas set below, so the widget fills the page.
  PhArea_t a{{0, 0}, {600, 800}};
  PtSetResource(win, Pt_ARG_AREA, &a, 0);
  PtArg_t args[2];
  PtSetArg(&args[0], Pt_ARG_TEXT_STRING, "Report letter", 0);
  PtSetArg(&args[1], Pt_ARG_FILL_COLOR, 0xFFFF00, 0);
  PtWidget_t* lab = PtCreateWidget(PtLabel, win, 2, args);
  PhArea_t la{{20, 20}, {200, 30}};
  PtSetResource(lab, Pt_ARG_AREA, &la, 0);
  PtRealizeWidget(win);
  PtFlush();

  PpPrintContext_t* pc = PpCreatePC();
  // "file" followed by a path selects printing to that file. The path is a device path, so the PDF
  // appears in root_/tmp.
  td::answer("file /tmp/page.pdf");
  ASSERT_EQ(PtPrintSelect(win, nullptr, "Print parameters", pc, nullptr, nullptr, nullptr, nullptr, 0),
            Pt_PRINTSEL_PRINT);
  PhDim_t dim{600, 800};
  // Set before the job starts. The canvas gives the page size, one unit to a point, which pdfinfo
  // reports as 600 x 800 pts.
  PpSetCanvas(pc, &dim, 0);
  ASSERT_EQ(PpStartJob(pc), 0);
  // Drawing belongs between PpContinueJob and PpSuspendJob, and both lie inside PpStartJob and
  // PpEndJob. The file is looked at only after the job has ended.
  PpContinueJob(pc);
  ASSERT_EQ(PpPrintWidget(pc, win, nullptr, nullptr, 0), 0);
  PpSuspendJob(pc);
  ASSERT_EQ(PpEndJob(pc), 0);
  fs::path pdf = root_ / "tmp" / "page.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  std::string info = run("pdfinfo " + pdf.string());
  EXPECT_EQ(pdfPages(info), 1) << info;
  EXPECT_NE(info.find("600 x 800 pts"), std::string::npos) << info;  // a print file holds the canvas
  // Texts are printed as text.
  EXPECT_NE(run("pdftotext " + pdf.string() + " -").find("Report letter"), std::string::npos);
  // The bitmap tool gives the widget's pixels back.
  if (fs::exists(TCD_BINARY_DIR "/bin/phs-to-bmp")) {
    EXPECT_EQ(platform::system("phs-to-bmp /tmp/page.pdf > /tmp/page.bmp"), 0);
    std::ifstream bmp(root_ / "tmp" / "page.bmp", std::ios::binary);
    // In a BMP file the width starts at byte 18 and the height at byte 22, low byte first, so 26
    // bytes are enough. 600 is 88 + 2 * 256 and 800 is 32 + 3 * 256. The zeros make a file that is
    // too short fail the checks.
    unsigned char head[26] = {};
    bmp.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(head[0], 'B');
    EXPECT_EQ(head[18] | (head[19] << 8), 600);
    EXPECT_EQ(head[22] | (head[23] << 8), 800);
  }

  // Custom texts of the dialog: an unknown identifier is an error, nothing shown.
  const PtPrintSelText_t bad[] = {{Pt_PRINTSEL_TXT_BTN1, "Imprimer"}, {Pt_PRINTSEL_TXT_COUNT, "?"}};
  // Taken before the refused call: an unchanged count afterwards shows that no dialog was opened.
  const uint64_t shown = td::dialogs();
  EXPECT_EQ(PtPrintSelect(win, nullptr, "Print parameters", pc, nullptr, nullptr, nullptr, nullptr, 0, 2, bad), -1);
  EXPECT_EQ(td::dialogs(), shown);
  const PtPrintSelText_t good[] = {{Pt_PRINTSEL_TXT_BTN1, "Imprimer"}, {Pt_PRINTSEL_TXT_BTN3, "Annuler"}};
  td::answer("cancel");
  EXPECT_EQ(PtPrintSelect(win, nullptr, "Print parameters", pc, nullptr, nullptr, nullptr, nullptr, 0, 2, good),
            Pt_PRINTSEL_CANCEL);

  // To the printer: one PDF per job in the spool folder.
  td::answer("print");
  PtPrintSelect(win, nullptr, "Print parameters", pc, nullptr, nullptr, nullptr, nullptr, 0);
  PpStartJob(pc);
  PpContinueJob(pc);
  PpPrintWidget(pc, win, nullptr, nullptr, 0);
  // Separates the two widgets, which is why the spooled PDF must have two pages.
  PpPrintNewPage(pc);
  PpPrintWidget(pc, lab, nullptr, nullptr, 0);
  PpSuspendJob(pc);
  ASSERT_EQ(PpEndJob(pc), 0);
  // Asked for before PpReleasePC, while the context still exists.
  std::string spooled = PpLastOutput(pc);
  // Position 0 means that the path begins with the spool folder. It is a full host path, so
  // pdfinfo can be given it unchanged.
  EXPECT_EQ(spooled.find((root_ / "var/spool/print/default").string()), 0u) << spooled;
  std::string sinfo = run("pdfinfo " + spooled);
  EXPECT_EQ(pdfPages(sinfo), 2);
  // The printer's page has the paper size and not the canvas size: 210 mm / 25.4 * 72 is about
  // 595.3 points.
  EXPECT_NE(sinfo.find("595"), std::string::npos) << sinfo;  // A4 width in points
  PpReleasePC(pc);
  PtDestroyWidget(win);
}

// On an Xvfb display of its own the window opens in an SDL window and is
// driven by a script.
TEST(GuiSdl, WindowOpensUnderXvfb) {
  // This test runs twice. The outer run starts the same test again as a child under Xvfb, and the
  // child takes this branch, opens the window and follows the script.
  if (guitest::onOwnDisplay()) {
    PtInit(nullptr);
    ASSERT_STREQ(gui::display().name(), "sdl");
    ApRegisterCallback("test_setup", [](PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; });
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/test"), 0);
    ASSERT_NE(ApLinkWindow(nullptr, "test_window"), nullptr);
    // The script has to be started before PtMainLoop, which keeps the thread until "quit 0".
    ASSERT_TRUE(td::startFromEnvironment());
    PtMainLoop();
    // Keeps the child out of the code below, which would start another child.
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("gui_sdl_" + std::to_string(getpid()));
  const fs::path script = dir / "drive.txt", shot = dir / "screen.png";
  fs::create_directories(dir);
  // Closed at the end of the statement, so the child reads a complete script. The toggle is
  // checked before the screenshot, and a screenshot must exist before the quit.
  std::ofstream(script) << "click TestToggle\nexpect TestToggle set 1\nscreenshot " << shot.string() << "\nquit 0\n";
  // The script ends the child with "quit 0": it reports no gtest result.
  const guitest::XvfbChild child = guitest::runUnderXvfb("GuiSdl.WindowOpensUnderXvfb",
                                                         "TCD_GUI_CHILD=1 TCD_DRIVER=" + script.string());
  ASSERT_TRUE(child.started) << "Xvfb did not start";
  ASSERT_TRUE(guitest::exitedWell(child)) << child.log;
  cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 1024);
  EXPECT_EQ(cairo_image_surface_get_height(s), 768);
  // Cairo asks for a flush before the pixels are read directly.
  cairo_surface_flush(s);
  // Rows are found through the stride, in bytes, because a row may be longer than its visible
  // pixels.
  auto* row = cairo_image_surface_get_data(s) + 30 * cairo_image_surface_get_stride(s);
  // The mask drops the top byte, which is not part of the colour.
  EXPECT_EQ(reinterpret_cast<uint32_t*>(row)[195] & 0xFFFFFF, 0xFFFF00u);  // the label's colour
  cairo_surface_destroy(s);
  fs::remove_all(dir);
}

}  // namespace
