// The save dialog and the leave question, answered by a script from another
// thread while the GUI thread waits in them as the operator's would.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "common/tests/small_disk.h"
#include "diag/save/save_dialog.h"
#include "diag/tests/answer_dialog.h"
#include "diag/tests/save_fixture.h"
#include "platform/gui/gui_driver.h"

namespace {

// Function key codes run on from F1, which is itself number 1, so F26 lies 25 further.
constexpr uint32_t Pk_F26 = Pk_F1 + 25;

// Counts regular files at the top level only: the "rep_" folder of a full examination adds
// nothing, while a leftover temporary file would. The folder must exist, as the iterator throws
// otherwise.
int filesIn(const std::string& device_dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(platform::devicePath(device_dir)))
    n += e.is_regular_file();
  return n;
}

void openSaveDialog() { on_savePresentation(nullptr, nullptr, nullptr); }

// The mark after each kind comes from its saved state: " *" for modified, " OK" for saved, nothing
// for never saved. The remembered kind, full, is the one chosen at opening.
TEST_F(SaveExamTest, SaveDialogShowsTheKindsAndSavesTheChosenOne) {
  setSavedState(KIND_EXAM, STATE_SAVED);
  setSavedState(KIND_FULL, STATE_MODIFIED);
  // A modified kind already has a name; the save further down must reuse it rather than make a new
  // one.
  saveCurrentNameArchive(KIND_FULL, "fdiag200101_080000");
  writeModeSaveExamInFile(KIND_FULL);
  answerDialog(
      "Dialog_save_exam", openSaveDialog,
      [] {
        EXPECT_EQ(td::get("PtToggleButtonExamFull", "text_string"), "Full examination (FDIAG) *");
        EXPECT_EQ(td::get("PtToggleButtonExamPreview", "text_string"), "Preview only (DIAG) OK");
        EXPECT_EQ(td::get("PtToggleButtonExamSnapshot", "text_string"), "Snapshot only (EVENT)");
        EXPECT_EQ(td::get("PtToggleButtonExamFull", "set"), "1");
        // No snapshot shown: its kind cannot be chosen and the keys skip it.
        EXPECT_EQ(td::get("PtToggleButtonExamSnapshot", "blocked"), "1");
        // The keys walk a ring of full and preview, with the blocked snapshot left out: Down goes
        // to preview, Tab wraps to full, Up wraps back to preview, and a second Up returns to
        // full.
        td::pressKey(Pk_Down);
        EXPECT_EQ(td::get("PtToggleButtonExamPreview", "set"), "1");
        td::pressKey(Pk_Tab);
        EXPECT_EQ(td::get("PtToggleButtonExamFull", "set"), "1");
        td::pressKey(Pk_Up);
        EXPECT_EQ(td::get("PtToggleButtonExamPreview", "set"), "1");
        td::pressKey(Pk_Up);
        EXPECT_EQ(td::get("PtToggleButtonExamPreview", "set"), "0");
        // Return acts as OK with full chosen, so the dialog closes by saving and the Cancel button
        // is not needed.
        td::pressKey(Pk_Return);
      },
      "PtButtonCancelSaveExam");
  // The modified full examination saved again under its name.
  EXPECT_EQ(getSavedState(KIND_FULL), STATE_SAVED);
  EXPECT_TRUE(exists("/home/ArchiveExam/fdiag200101_080000"));
  EXPECT_EQ(readModeSaveExamInFile(), KIND_FULL);
}

// The disk fills up between two saves: OK tells the operator with the
// write-error alert, the dialog stays open with its choice, and the
// examination saved before is left as it was.
TEST_F(SaveExamTest, SaveDialogOnAFullDiskTellsAndStaysOpen) {
  SmallDisk disk(platform::devicePath("/home/ArchiveExam"));
  // This save is made while there is still room, to have a name and file content to compare with
  // after the failed one.
  ASSERT_EQ(saveExamWithWait(KIND_EXAM), 1);
  const std::string name = nameOf(KIND_EXAM);
  const std::string before = readFile(archive(name));
  setModifiedState();
  writeModeSaveExamInFile(KIND_EXAM);
  disk.fill(0);
  // Count taken before the dialog opens, so that one more means the alert was shown.
  const uint64_t alerts = td::dialogs();
  // Queued ahead of the click, because the alert holds the GUI thread until it gets an answer.
  td::answer("1");
  answerDialog(
      "Dialog_save_exam", openSaveDialog,
      [alerts] {
        td::click("PtButtonSaveExamOK");
        EXPECT_TRUE(td::waitDialogs(alerts + 1, 10000)) << "no write-error alert";
        EXPECT_EQ(td::get("Dialog_save_exam", "realized"), "1");
        EXPECT_EQ(td::get("PtToggleButtonExamPreview", "set"), "1");
        // The failed OK left the dialog open, so the script has to close it itself.
        td::click("PtButtonCancelSaveExam");
      },
      "PtButtonCancelSaveExam");
  disk.makeRoom();
  EXPECT_EQ(getSavedState(KIND_EXAM), STATE_MODIFIED);
  EXPECT_EQ(nameOf(KIND_EXAM), name);
  EXPECT_EQ(readFile(archive(name)), before);
  // Still one file: the failed save left neither a second examination nor a partial file beside
  // the first.
  EXPECT_EQ(filesIn("/home/ArchiveExam"), 1);
}

TEST_F(SaveExamTest, SaveDialogOkOnASavedKindOnlyRemembersTheKind) {
  // Only the state says saved, with no file in the archive folder; a count of 0 after OK therefore
  // proves that nothing was written.
  setSavedState(KIND_EXAM, STATE_SAVED);
  writeModeSaveExamInFile(KIND_FULL);
  answerDialog(
      "Dialog_save_exam", openSaveDialog,
      [] {
        td::click("PtToggleButtonExamPreview");
        td::click("PtButtonSaveExamOK");
      },
      "PtButtonCancelSaveExam");
  EXPECT_EQ(filesIn("/home/ArchiveExam"), 0);
  EXPECT_EQ(readModeSaveExamInFile(), KIND_EXAM);

  // Escape and F26 close it without saving or remembering.
  for (uint32_t key : {Pk_Escape, Pk_F26}) {
    answerDialog(
        "Dialog_save_exam", openSaveDialog,
        [key] {
          // Full is neither saved nor the remembered kind, so a key that acted as OK would change
          // the file count or the remembered kind.
          td::click("PtToggleButtonExamFull");
          td::pressKey(key);
        },
        "PtButtonCancelSaveExam");
    EXPECT_EQ(filesIn("/home/ArchiveExam"), 0);
    EXPECT_EQ(readModeSaveExamInFile(), KIND_EXAM);
  }
}

TEST_F(SaveExamTest, SaveDialogForASnapshotAndForAnArchiveWithoutVesselFiles) {
  struct Case {
    int archive, snapshot;
    const char* selected;
    std::vector<const char*> blocked;
  };
  const Case cases[] = {
      {0, 1, "PtToggleButtonExamSnapshot", {}},
      {1, 0, "PtToggleButtonExamPreview", {"PtToggleButtonExamFull", "PtToggleButtonExamSnapshot"}},
      {1, 1, "PtToggleButtonExamSnapshot", {"PtToggleButtonExamFull", "PtToggleButtonExamPreview"}},
  };
  // No case expects full, so the selection seen must come from the two flags and not from the
  // remembered kind.
  writeModeSaveExamInFile(KIND_FULL);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.archive) + " " + std::to_string(c.snapshot));
    flag_archive = c.archive;
    flag_snapshot = c.snapshot;
    answerDialog(
        "Dialog_save_exam", openSaveDialog,
        [&c] {
          EXPECT_EQ(td::get(c.selected, "set"), "1");
          for (const char* w : c.blocked) EXPECT_EQ(td::get(w, "blocked"), "1") << w;
          td::pressKey(Pk_Down);  // the archive's choice is fixed
          // With an archive the other two kinds are blocked and Down has nowhere to go. In the
          // live case the key may move the choice, so it is not checked.
          if (c.archive == 1) {
            EXPECT_EQ(td::get(c.selected, "set"), "1");
          }
          td::click("PtButtonCancelSaveExam");
        },
        "PtButtonCancelSaveExam");
  }
}

// Each row sets up the state, asks the question, clicks one button, then checks the wording, its
// fit in the label and what was saved. The last row differs from the third only by the quit, which
// adds "before closing" to the message.
TEST_F(SaveExamTest, LeaveQuestionWithScriptedAnswers) {
  struct Case {
    int state;          // full kind before the question
    bool quitting;      // flag_exit
    const char* button;
    bool user;          // a current user (else the save fails)
    const char* title;
    const char* message;
    int state_after;
    int files;
    // Expected flag_cancel_exit afterwards: 1 for the Cancel button, 0 for Yes and No, even when
    // the save behind Yes fails.
    int cancel_exit;
  };
  const Case cases[] = {
      {STATE_NEVER_SAVED, false, "PtButtonSaveExamYes", true, "Current exam not saved",
       "Full examination not saved. Would you like to save it ?", STATE_SAVED, 1, 0},
      {STATE_NEVER_SAVED, false, "PtButtonSaveExamNo", true, "Current exam not saved",
       "Full examination not saved. Would you like to save it ?", STATE_NEVER_SAVED, 0, 0},
      {STATE_MODIFIED, false, "PtButtonSaveExamCancel", true, "Current exam modified & not saved",
       "Full examination has been modified. Would you like to save it again ?", STATE_MODIFIED, 0, 1},
      {STATE_NEVER_SAVED, false, "PtButtonSaveExamYes", false, "Current exam not saved",
       "Full examination not saved. Would you like to save it ?", STATE_NEVER_SAVED, 0, 0},
      // Cancel of a quit: the program stays, the operator's choice is kept.
      {STATE_MODIFIED, true, "PtButtonSaveExamCancel", true, "Current exam modified & not saved",
       "Full examination has been modified. Would you like to save it again before closing ?", STATE_MODIFIED, 0,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " state " + std::to_string(c.state));
    std::string shown, font, area;
    // Emptied for each row, or the file saved by the first would be counted in the later ones.
    std::filesystem::remove_all(dev("/home/ArchiveExam"));
    std::filesystem::create_directories(dev("/home/ArchiveExam"));
    setSavedState(KIND_FULL, c.state);
    saveCurrentNameArchive(KIND_FULL, c.state == STATE_NEVER_SAVED ? "" : "fdiag200101_080000");
    std::strcpy(CurrentUser.Name, c.user ? "Martin" : "");
    mode_save_exam = KIND_FULL;
    flag_exit = c.quitting ? 1 : 0;
    // Starts at the opposite of the expected value, so the check passes only if the question
    // really sets the flag: a Cancel row starts at 0 and must end at 1.
    flag_cancel_exit = 1 - c.cancel_exit;
    if (!c.user) td::answer("1");  // the missing-user message
    answerDialog(
        "save_exam", c.state == STATE_MODIFIED ? launchMsgExamModified : launchMsgExamNotSaved,
        [&] {
          EXPECT_EQ(td::get("save_exam", "window_title"), c.title);
          EXPECT_EQ(td::get("PtLabelSaveExamKind", "text_string"), "Full examination (FDIAG)");
          // Text, font and area are read before the click, while the window is still up; the
          // measuring is done after it has closed.
          shown = td::get("PtLabelSaveExamMessage", "text_string");
          font = td::get("PtLabelSaveExamMessage", "text_font");
          area = td::get("PtLabelSaveExamMessage", "area");
          td::click(c.button);
        },
        "PtButtonSaveExamCancel");
    // The whole question, in lines that fit its label.
    std::string joined = shown;
    // Each line break stands in place of one space, so putting the spaces back must give the
    // message exactly; a space kept beside a break would show as two.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, c.message);
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(area.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4);
    std::istringstream lines(shown);
    int count = 0, lineHeight = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      PhRect_t e{};
      PfExtentText(&e, nullptr, font.c_str(), line.c_str(), 0);
      // Both corners belong to the rectangle, hence the + 1: from 0 to 99 is 100 pixels. A line
      // must stay 4 pixels narrower than the label, so at most 296 in a label of 300.
      EXPECT_LE(e.lr.x - e.ul.x + 1, w - 4) << line;
      lineHeight = std::max(lineHeight, e.lr.y - e.ul.y + 1);
    }
    // Every line is counted at the height of the tallest, so three lines of at most 14 pixels need
    // 42.
    EXPECT_LE(count * lineHeight, h) << shown;
    EXPECT_EQ(getSavedState(KIND_FULL), c.state_after);
    EXPECT_EQ(filesIn("/home/ArchiveExam"), c.files);
    EXPECT_EQ(flag_cancel_exit, c.cancel_exit);
    // Both flags must be back at 0 whichever question was asked and whichever button closed it.
    EXPECT_EQ(flag_exam_not_saved + flag_exam_modified, 0);
  }
}

}  // namespace
