// The review in the program itself, headless on the simulated board: a
// three-vessel examination walked to its end and handed to the review, its
// paired panes, header and pages; the return to the Doppler window; the
// quit question from the review's own button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/records/fiche_patient.h"
#include "diag/files/review_settings.h"
#include "diag/review/review_window.h"
#include "diag/state/diag_globals.h"
#include "diag/tests/program_root.h"
#include "diag/tests/stored_exam.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class TcddiagReviewTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
    kept_config_print_ = mode_config_print;
    kept_display_comment_ = mode_display_comment;
  }
  // The review settings a test writes for the program are the test
  // process's globals too: put back for the tests that follow.
  void TearDown() override {
    mode_config_print = kept_config_print_;
    mode_display_comment = kept_display_comment_;
    ProgramRootTest::TearDown();
  }
  int kept_config_print_ = 0, kept_display_comment_ = 0;

  // The program started (its examination given to `p`) and walked to the review.
  static void startInReview(Program& p, int firstColumns = 200, int vessels = 3) {
    ASSERT_GT(p.pid(), 0);
    walkToReview(p, firstColumns, vessels);
  }

  // Escape from the review, No to both questions of a live examination.
  static void quitAnsweringNo(Program& p) {
    EXPECT_EQ(p.driver("key Escape"), "ok");
    ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("click PtButtonSaveExamNo"), "ok");
    ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
    // The answer ends the program before the driver replies.
    p.driver("click PtButtonSaveExamNo");
    EXPECT_EQ(p.waitExit(), 0) << p.output();
  }
};

TEST_F(TcddiagReviewTest, PairedPanesHeaderReturnAndQuit) {
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  EXPECT_EQ(p.driver("get doppler blocked"), "ok 1");
  EXPECT_EQ(p.driver("get PtLabelProtocolNamePres text_string"), "ok Three");
  EXPECT_EQ(p.driver("get PtLabelExamByPres text_string"), "ok Martin Claire");
  EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_suffix"), "ok /1");
  // The last pane made is the basilar artery's, alone on the second row.
  EXPECT_EQ(p.driver("get PtLabelNameVP text_string"), "ok BA");
  EXPECT_EQ(p.driver("get PtPaneVP pos"), "ok 5,427");
  const std::string shot = root_ + "/review.png";
  EXPECT_EQ(p.driver("screenshot " + shot), "ok");
  EXPECT_TRUE(std::filesystem::exists(shot));

  // Back to the examination: the Doppler window takes the commands again.
  EXPECT_EQ(p.driver("click PtButtonReturntoExam"), "ok");
  EXPECT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
  EXPECT_NE(p.driver("get presentation realized"), "ok 1");

  // Escape hands the examination over again; its quit asks about the work.
  std::string question;
  ASSERT_NO_FATAL_FAILURE(quitUpToTheLastQuestion(p, question));
  // The answer ends the program before the driver replies.
  p.driver("click PtButtonSaveExamNo");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

TEST_F(TcddiagReviewTest, RecapPageKeysAndSettingsThatPersist) {
  mode_config_print = 1;
  mode_display_comment = 1;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  // One vessel page and the recap page.
  EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_suffix"), "ok /2");
  EXPECT_NE(p.driver("get PtLabelSideTabIndex realized"), "ok 1");
  EXPECT_EQ(p.driver("key Right"), "ok");
  EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_value"), "ok 2");
  EXPECT_EQ(p.driver("get PtLabelSideTabIndex text_string"), "ok Right :");
  EXPECT_EQ(p.driver("get PtLabelSideTabIndex1 text_string"), "ok Left :");
  // The basilar artery stands alone on the second row, right-side column.
  EXPECT_EQ(p.driver("get PtPaneTabIndexVessel pos"), "ok 2,72");
  EXPECT_EQ(p.driver("get PtLabelVesselNameTabIndexValue text_string"), "ok B");
  EXPECT_EQ(p.driver("get PtMultiTextCommentPreview realized"), "ok 1");
  EXPECT_EQ(p.driver("key Left"), "ok");
  EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_value"), "ok 1");
  EXPECT_NE(p.driver("get PtPaneTabIndex realized"), "ok 1");

  // The white background is kept in the settings file.
  EXPECT_EQ(p.driver("click PtToggleButtonPrintWhite"), "ok");
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("PrintMode = yes"), std::string::npos);
  EXPECT_EQ(p.driver("click PtToggleButtonPrintWhite"), "ok");
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("PrintMode = no"), std::string::npos);
  // The optimize toggle: acquisition order, one vessel a slot.
  EXPECT_EQ(p.driver("click PtToggleButtonOptimizePreview"), "ok");
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("flag_optimize_preview = 1"), std::string::npos);
  EXPECT_EQ(p.driver("get PtPaneVP pos"), "ok 5,427");
  EXPECT_EQ(p.driver("get PtLabelNameVP text_string"), "ok BA");

  // The configuration dialog: index table only, one page; the key is kept.
  EXPECT_EQ(p.driver("click PtButtonConfigPreview"), "ok");
  ASSERT_EQ(p.driver("wait widget DialogConfigPreview realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("click PtToggleButtonDISPrevTable"), "ok");
  EXPECT_EQ(p.driver("click PtButtonOKConfigPreview"), "ok");
  EXPECT_NE(readFile("/home/config/fileInit.cfg").find("mode_config_print = 2"), std::string::npos);
  EXPECT_EQ(p.driver("get PtNumIntNbPagePres numeric_suffix"), "ok /1");
  EXPECT_EQ(p.driver("get PtPaneTabIndex realized"), "ok 1");
  EXPECT_EQ(p.driver("get presentation blocked"), "ok 0");

  quitAnsweringNo(p);
}

// What the review adds to an examination (a pane's remark, the saved letter,
// the global comment) comes back with "Restore last exam" (the restore
// copy): shown in the review, the letter as saved, asking nothing on Quit.
TEST_F(TcddiagReviewTest, RestoredExaminationKeepsItsRemarkLetterAndComment) {
  mode_config_print = 1;
  mode_display_comment = 1;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  {
    Program p(root_, {"1", "Three"});
    ASSERT_NO_FATAL_FAILURE(startInReview(p));
    // The basilar artery's remark, the pane made last.
    EXPECT_EQ(p.driver("click PtTextAjoutP"), "ok");
    EXPECT_EQ(p.driver("type stenosis"), "ok");
    EXPECT_EQ(p.driver("key Return"), "ok");
    EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
    ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("click PtMultiTextLetter"), "ok");
    EXPECT_EQ(p.driver("type Dear colleague"), "ok");
    EXPECT_EQ(p.driver("click PtButtonOkLetter"), "ok");
    EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
    EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1") << p.output();
    // The comment is still being typed when the review is left.
    EXPECT_EQ(p.driver("key Right"), "ok");
    EXPECT_EQ(p.driver("click PtMultiTextCommentPreview"), "ok");
    EXPECT_EQ(p.driver("type Normal flow"), "ok");
    quitAnsweringNo(p);
  }
  Program p(root_, {"1", "saveExam"});
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("key Escape"), "ok");
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtTextAjoutP text_string"), "ok stenosis");
  EXPECT_EQ(p.driver("key Right"), "ok");
  EXPECT_EQ(p.driver("get PtMultiTextCommentPreview text_string"), "ok Normal flow");
  EXPECT_EQ(p.driver("click PtButtonLetter"), "ok");
  ASSERT_EQ(p.driver("wait widget dialog_letter realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtMultiTextLetter text_string"), "ok Dear colleague");
  EXPECT_EQ(p.driver("get PtButtonOkLetter blocked"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonCancelLetter"), "ok");
  EXPECT_NE(p.driver("get save_letter realized"), "ok 1") << "Quit asks to save the letter";
  EXPECT_NE(p.driver("get dialog_letter realized"), "ok 1");
  quitAnsweringNo(p);
}

TEST_F(TcddiagReviewTest, SnapshotViewThenQuitBackThroughTheVesselReview) {
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 200)) << p.output();
  const char* keep = std::getenv("TCD_KEEP_SHOTS");
  if (keep) p.driver(std::string("screenshot ") + keep + "/doppler_before_snapshot.png");
  EXPECT_EQ(p.driver("click PtButtonSnapshot"), "ok");
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtImageAreaSnapshot realized"), "ok 1");
  if (keep) p.driver(std::string("screenshot ") + keep + "/snapshot_view.png");
  EXPECT_EQ(p.driver("get PtPaneVP realized"), "error no PtPaneVP.realized");
  // The snapshot was never saved: asked first, then the vessel review
  // comes back and the quit goes on with the examination's questions.
  EXPECT_EQ(p.driver("click PtButtonExitPres"), "ok");
  ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
  const std::string first = tcddiag_process::oneLine(p.driver("get PtLabelSaveExamMessage text_string"));
  EXPECT_NE(first.find("not saved. Would you like to save it ?"), std::string::npos) << first;
  EXPECT_EQ(p.driver("click PtButtonSaveExamNo"), "ok");
  ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
  EXPECT_EQ(tcddiag_process::oneLine(p.driver("get PtLabelSaveExamMessage text_string")),
            "ok Preview only not saved. Would you like to save it ?");
  EXPECT_EQ(p.driver("get PtPaneVP realized"), "ok 1");
  EXPECT_EQ(p.driver("click PtButtonSaveExamNo"), "ok");
  ASSERT_EQ(p.driver("wait widget save_exam realized 1 30000"), "ok") << p.output();
  p.driver("click PtButtonSaveExamNo");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

TEST_F(TcddiagReviewTest, UserCardAndUserListChangeTheOperatorTheSaveKeeps) {
  writeFile("/home/config/user.cfg",
            "[user1]\nName = *Martin*\nFirstName = *Claire*\n[user2]\nName = *Petit*\nFirstName = *Jean*\n");
  std::filesystem::create_symlink(TCD_BINARY_DIR "/bin/fiche_user", dev("/home/fiche_user"));
  setenv("TCD_CARD_USER", "user2", 1);
  std::string name;
  {
    Program p(root_, {"1", "Three"});
    unsetenv("TCD_CARD_USER");
    ASSERT_NO_FATAL_FAILURE(startInReview(p));
    // The card runs while the driver goes on: its end unblocks the review.
    EXPECT_EQ(p.driver("click PtButtonUserPrev"), "ok");
    ASSERT_EQ(p.driver("wait widget presentation blocked 0 30000"), "ok") << p.output();
    EXPECT_EQ(p.driver("get PtLabelExamByPres text_string"), "ok Petit Jean");
    // The list: item n is section n of the user list.
    EXPECT_EQ(p.driver("select PtComboBoxUserPres 1"), "ok");
    EXPECT_EQ(p.driver("get PtLabelExamByPres text_string"), "ok Martin Claire");
    EXPECT_EQ(p.driver("select PtComboBoxUserPres 2"), "ok");
    EXPECT_EQ(p.driver("get PtLabelExamByPres text_string"), "ok Petit Jean");

    name = saveFullAndQuit(p);
  }
  ASSERT_FALSE(name.empty());
  auto saved = diagtest::readBack("/home/ArchiveExam/" + name);
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved->patient->userName, "Petit");
  ASSERT_NE(saved->user, nullptr);
  EXPECT_STREQ(saved->user->Name, "Petit");
}

// Frames of the board's playback command (24) with that argument.
int playbackFrames(const Program& p, uint32_t on) {
  int n = 0;
  for (const auto& l : tcddiag_process::parseLog(p.boardLog()))
    n += l.source == "board" && l.kind == "frame" && l.fields.size() >= 3 && l.fields[1] == 24 && l.fields[2] == on;
  return n;
}

TEST_F(TcddiagReviewTest, ReturnPlaysTheCurrentVesselBackInTheDopplerWindow) {
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  const int before = playbackFrames(p, 1);
  EXPECT_EQ(p.driver("key Return"), "ok");
  // The review is gone, the Doppler window takes the commands and the
  // board plays the stored vessel back.
  ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
  EXPECT_NE(p.driver("get presentation realized"), "ok 1");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Stop playback");
  EXPECT_GT(playbackFrames(p, 1), before) << p.output();
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace

#include "diag/tests/screen_regions.h"

namespace {

using screen_regions::parseArea;
using screen_regions::share;

bool dark(uint32_t c) { return ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }
bool paneFill(uint32_t c) { return c == 0x0A1E3C || c == 0x3C6EA0; }
bool notRawFill(uint32_t c) { return c != 0x00003C; }

// Also run on a real display under Xvfb (ctest *.UnderXvfb).
TEST_F(TcddiagReviewTest, ScreenRegionsOfPairedPanesRecapAndComment) {
  mode_config_print = 1;
  mode_display_comment = 1;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  const char* keep = std::getenv("TCD_KEEP_SHOTS");
  const std::string dir = keep ? std::string(keep) : root_;
  const std::string panesShot = dir + "/review_panes.png";
  ASSERT_EQ(p.driver("screenshot " + panesShot), "ok");
  {
    guitest::Screen s(panesShot);
    ASSERT_TRUE(s.ok());
    int raw[4];
    ASSERT_TRUE(parseArea(p.driver("get PtRawAffV area"), raw));
    // The right and the left MCA side by side on the first row, the basilar
    // artery alone below: each pane shows its spectrum over the dark fill.
    for (const int x : {5, 463}) {
      SCOPED_TRACE(x);
      EXPECT_GT(share(s, x + raw[0], 200 + raw[1], raw[2], raw[3], notRawFill), 0.02);
      EXPECT_GT(share(s, x, 200, 450, 220, paneFill), 0.2);
    }
    EXPECT_EQ(p.driver("get PtPaneVP area"), "ok 5,427,450,220");
    EXPECT_GT(share(s, 5 + raw[0], 427 + raw[1], raw[2], raw[3], notRawFill), 0.02);
    // Nothing stands in the second row's right-hand place.
    EXPECT_EQ(share(s, 463, 427, 450, 220, paneFill), 0.0);
    // The header names the operator in dark text; the user list shows it too.
    EXPECT_EQ(p.driver("get PtComboBoxUserPres text_string"), "ok Martin Claire");
    int header[4];
    ASSERT_TRUE(parseArea(p.driver("get PtLabelExamByPres area"), header));
    EXPECT_GT(share(s, header[0], header[1], header[2], header[3], dark), 0.01);
  }
  // The recap page, with a comment typed into it.
  EXPECT_EQ(p.driver("key Right"), "ok");
  EXPECT_EQ(p.driver("click PtMultiTextCommentPreview"), "ok");
  EXPECT_EQ(p.driver("type Normal flow WWWWWWWW"), "ok");
  const std::string recapShot = dir + "/review_recap.png";
  ASSERT_EQ(p.driver("screenshot " + recapShot), "ok");
  guitest::Screen s(recapShot);
  ASSERT_TRUE(s.ok());
  int table[4], row[4], comment[4];
  ASSERT_TRUE(parseArea(p.driver("get PtPaneTabIndex area"), table));
  ASSERT_TRUE(parseArea(p.driver("get PtPaneTabIndexVessel area"), row));
  ASSERT_TRUE(parseArea(p.driver("get PtMultiTextCommentPreview area"), comment));
  // The table stands at the top of the page, light, its rows' text dark.
  EXPECT_EQ(table[1], 200);
  const int tx = table[0], ty = table[1];
  EXPECT_GT(share(s, tx, ty, table[2], std::min(table[3], 704 - ty), [](uint32_t c) { return !dark(c); }), 0.5);
  EXPECT_GT(share(s, tx + row[0], ty + row[1], row[2], row[3], dark), 0.003);
  // No vessel pane shows through on the recap page.
  EXPECT_LT(share(s, 5, 200, 1000, 480, paneFill), 0.01);
  // The comment shows what was typed when it lies on the screen.
  if (ty + comment[1] + comment[3] <= 704)
    EXPECT_GT(share(s, tx + comment[0], ty + comment[1], comment[2], comment[3], dark), 0.002);
  EXPECT_EQ(p.driver("get PtMultiTextCommentPreview text_string"), "ok Normal flow WWWWWWWW");
  quitAnsweringNo(p);
}

bool navy(uint32_t c) { return c == 0x00003C; }
bool light(uint32_t c) { return ((c >> 16) & 0xFF) >= 0xC0 && ((c >> 8) & 0xFF) >= 0xC0 && (c & 0xFF) >= 0xC0; }

// The White toggle turns the spectra of the panes white on screen, as the
// print has them, and back to the dark ground when clicked again.
TEST_F(TcddiagReviewTest, ScreenRegionsOfTheSpectraOnTheWhiteBackgroundAndBack) {
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  const char* keep = std::getenv("TCD_KEEP_SHOTS");
  const std::string dir = keep ? std::string(keep) : root_;
  int raw[4];
  ASSERT_TRUE(parseArea(p.driver("get PtRawAffV area"), raw));
  // The right MCA's spectrum, first pane of the first row.
  auto spectrum = [&](const char* name, bool (*keepPixel)(uint32_t)) {
    const std::string shot = dir + "/" + name + ".png";
    EXPECT_EQ(p.driver("screenshot " + shot), "ok");
    guitest::Screen s(shot);
    EXPECT_TRUE(s.ok());
    return share(s, 5 + raw[0], 200 + raw[1], raw[2], raw[3], keepPixel);
  };
  EXPECT_GT(spectrum("review_dark", navy), 0.5);
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "white" : "dark again");
    EXPECT_EQ(p.driver("click PtToggleButtonPrintWhite"), "ok");
    EXPECT_NE(readFile("/home/config/fileInit.cfg").find(white ? "PrintMode = yes" : "PrintMode = no"),
              std::string::npos);
    const char* name = white ? "review_white" : "review_dark_again";
    if (white) {
      EXPECT_GT(spectrum(name, light), 0.5);
      EXPECT_LT(spectrum(name, navy), 0.01);
    } else {
      EXPECT_GT(spectrum(name, navy), 0.5);
    }
  }
  quitAnsweringNo(p);
}

}  // namespace

namespace {

// The offset of the review's scroll container ("ok x,y").
int scrollOffset(Program& p) {
  int x = 0, y = -1;
  std::sscanf(p.driver("get PtScrollContainerPres scroll_area_pos").c_str(), "ok %d,%d", &x, &y);
  return y;
}

// The screen at the container's offset: every row of panes wholly in view
// shows its two panes and their spectra; at least `rows` rows are.
void expectRowsShown(Program& p, const std::string& shot, int offset, int rows) {
  SCOPED_TRACE(shot);
  ASSERT_EQ(p.driver("screenshot " + shot), "ok");
  guitest::Screen s(shot);
  ASSERT_TRUE(s.ok());
  int raw[4];
  ASSERT_TRUE(parseArea(p.driver("get PtRawAffV area"), raw));
  int shown = 0;
  for (int row = 0; row < 3; ++row) {
    const int top = 200 + 227 * row - offset;
    if (top < 0 || top + 220 > 704) continue;
    ++shown;
    for (const int x : {5, 463}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " x " << x);
      EXPECT_GT(share(s, x, top, 450, 220, paneFill), 0.2);
      EXPECT_GT(share(s, x + raw[0], top + raw[1], raw[2], raw[3], notRawFill), 0.02);
    }
  }
  EXPECT_GE(shown, rows);
}

TEST_F(TcddiagReviewTest, EveryRowIsReachedByKeysAndWheel) {
  writeSixVesselProtocol();
  Program p(root_, {"1", "Six"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p, 200, 6));
  const char* keep = std::getenv("TCD_KEEP_SHOTS");
  const std::string dir = keep ? std::string(keep) : root_;
  // The last vessel is current: its row is brought into view from the top.
  const int open = scrollOffset(p);
  EXPECT_TRUE(open == 0 || open == 217) << open;
  expectRowsShown(p, dir + "/review_open.png", open, 1);

  EXPECT_EQ(p.driver("key Home"), "ok");
  EXPECT_EQ(scrollOffset(p), 0);
  {
    const std::string shot = dir + "/review_home.png";
    expectRowsShown(p, shot, 0, 2);
    guitest::Screen s(shot);
    int header[4];
    ASSERT_TRUE(parseArea(p.driver("get PtLabelExamByPres area"), header));
    EXPECT_GT(share(s, header[0], header[1], header[2], header[3], dark), 0.01);
  }
  EXPECT_EQ(p.driver("key Pg_Down"), "ok");
  EXPECT_EQ(scrollOffset(p), 217);
  expectRowsShown(p, dir + "/review_pgdown.png", 217, 1);
  // End shows the page's last rows: the frame's bottom at the window's.
  EXPECT_EQ(p.driver("key End"), "ok");
  EXPECT_EQ(scrollOffset(p), 1340 - 704);
  expectRowsShown(p, dir + "/review_end.png", 1340 - 704, 1);
  EXPECT_EQ(p.driver("key Pg_Up"), "ok");
  EXPECT_EQ(scrollOffset(p), 1340 - 704 - 217);

  // The scroll bar along the right edge: a press low in its trough pages
  // down to the page's end, one high up back to its top.
  EXPECT_EQ(p.driver("key Home"), "ok");
  EXPECT_EQ(p.driver("click PtScrollContainerPres 1017 690"), "ok");
  EXPECT_EQ(scrollOffset(p), 1340 - 704);
  expectRowsShown(p, dir + "/review_bar.png", 1340 - 704, 1);
  EXPECT_EQ(p.driver("click PtScrollContainerPres 1017 10"), "ok");
  EXPECT_EQ(scrollOffset(p), 0);

  // The wheel, from the top: three notches down, then past the top.
  EXPECT_EQ(p.driver("key Home"), "ok");
  EXPECT_EQ(p.driver("wheel PtScrollContainerPres 3"), "ok");
  const int wheeled = scrollOffset(p);
  EXPECT_GT(wheeled, 0);
  expectRowsShown(p, dir + "/review_wheel.png", wheeled, 2);
  EXPECT_EQ(p.driver("wheel PtPaneFrameP -20"), "ok");
  EXPECT_EQ(scrollOffset(p), 0);
  quitAnsweringNo(p);
}

}  // namespace

namespace {

// Four rows of panes, the last vessel current: the review opens with that
// vessel's row in view, at a position its own keys reach, never scrolled
// past the page's end.
// While a remark is typed the keys edit it; Return, or a click on a
// spectrum, ends the typing and the review's keys move the review again.
TEST_F(TcddiagReviewTest, AfterARemarkReturnOrAClickGivesTheKeysBackToTheReview) {
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p));
  const struct {
    const char* way;
    const char* command;
    const char* typed;
    const char* remark;
  } ways[] = {{"Return", "key Return", "slow", "slow"},
              {"a click on a spectrum", "click PtRawAffV", "-flow", "slow-flow"}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // The basilar artery's remark, the pane made last.
    EXPECT_EQ(p.driver("click PtTextAjoutP"), "ok");
    EXPECT_EQ(p.driver("key End"), "ok");
    EXPECT_EQ(p.driver(std::string("type ") + w.typed), "ok");
    const int typing = scrollOffset(p);
    EXPECT_EQ(p.driver("key Down"), "ok");
    EXPECT_EQ(scrollOffset(p), typing) << "a key moved the review while the remark was typed";
    EXPECT_EQ(p.driver(w.command), "ok");
    EXPECT_EQ(p.driver("key Home"), "ok");
    EXPECT_EQ(p.driver("key Down"), "ok");
    EXPECT_EQ(scrollOffset(p), 111) << "the keys still go to the remark";
    EXPECT_EQ(p.driver("get PtTextAjoutP text_string"), std::string("ok ") + w.remark);
  }
  quitAnsweringNo(p);
}

TEST_F(TcddiagReviewTest, OpensWithTheCurrentRowInViewWithinItsKeysReach) {
  writeProtocol("Eight", "eight.pro",
                {{"MCA", SIDE_RIGHT}, {"MCA", SIDE_LEFT}, {"ACA", SIDE_RIGHT}, {"ACA", SIDE_LEFT},
                 {"PCA", SIDE_RIGHT}, {"PCA", SIDE_LEFT}, {"VA", SIDE_RIGHT}, {"VA", SIDE_LEFT}});
  Program p(root_, {"1", "Eight"});
  ASSERT_NO_FATAL_FAILURE(startInReview(p, 200, 8));
  const int open = scrollOffset(p);
  // The last pane made is the left vertebral artery's, on the fourth row.
  ASSERT_EQ(p.driver("get PtPaneVP pos"), "ok 463,881");
  EXPECT_GE(881 - open, 0) << open;
  EXPECT_LE(881 + 220 - open, 704) << open;
  EXPECT_EQ(p.driver("key End"), "ok");
  const int end = scrollOffset(p);
  EXPECT_EQ(end, 1340 - 704);
  EXPECT_LE(open, end);
  // Home and back down with the keys comes to where the review opened.
  EXPECT_EQ(p.driver("key Home"), "ok");
  for (int k = 0; k < 3 && scrollOffset(p) < open; ++k) EXPECT_EQ(p.driver("key Pg_Down"), "ok");
  EXPECT_EQ(scrollOffset(p), open);
  quitAnsweringNo(p);
}

// A vessel measured with the cursors: each cell of its recap row reads what
// its pane shows (an index the cursors gave no value for is "---" in both).
TEST_F(TcddiagReviewTest, RecapOfACursorMeasuredVesselReadsAsItsPane) {
  mode_config_print = 1;
  ASSERT_EQ(writeConfigPrintInFile(), 0);
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(waitColumns(p, columns(p), k == 0 ? 400 : 200)) << p.output();
    EXPECT_EQ(p.driver("key space"), "ok");
    // The basilar artery, last, is measured with the cursors, its two time
    // cursors brought together: no beat, so no heart rate from them.
    if (k == 2) {
      EXPECT_EQ(p.driver("click PtButtonCurseurAuto"), "ok");
      EXPECT_EQ(p.driver("drag PtLineRCValue0 1000 0"), "ok");
      EXPECT_EQ(p.driver("drag PtLineRCValue1 1000 0"), "ok");
    }
    EXPECT_EQ(p.driver("click PtButtonFreezeSaveDopp"), "ok");
  }
  EXPECT_EQ(p.driver("answer 1"), "ok");
  ASSERT_EQ(p.driver("wait widget presentation realized 1 30000"), "ok") << p.output();
  // The last pane and the last recap row are the basilar artery's.
  EXPECT_EQ(p.driver("get PtLabelNameVP text_string"), "ok BA");
  EXPECT_EQ(p.driver("key Right"), "ok");
  EXPECT_EQ(p.driver("get PtLabelVesselNameTabIndexValue text_string"), "ok B");
  int dashes = 0;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const std::string pane = p.driver("get PtLabelTextInd" + std::to_string(k) + " text_string");
    const std::string cell = p.driver("get PtLabelIndex" + std::to_string(k) + "TabIndexValue text_string");
    ASSERT_EQ(pane.rfind("ok", 0), 0u) << pane;
    auto trimmed = [](std::string s) {
      s.erase(0, s.find_first_not_of(' '));
      return s;
    };
    EXPECT_EQ(trimmed(cell.substr(3)), trimmed(pane.substr(3)));
    dashes += pane == "ok ---";
    EXPECT_EQ(p.driver("get PtLabelIndex" + std::to_string(k) + "TabIndexValue color"),
              p.driver("get PtLabelTextInd" + std::to_string(k) + " color"));
  }
  // Some index has no value from the cursors: the rule above was put to the test.
  EXPECT_GT(dashes, 0);
  quitAnsweringNo(p);
}

}  // namespace
