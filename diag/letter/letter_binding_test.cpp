// The letter window in tcddiag's form, as a table of states: opening the
// letter of a saved or unsaved examination, typing, saving (the examination
// turns modified), quitting with each answer of the question; the font
// change in the program's red, and the page ending at 950 pixels.
#include "diag/letter/letter_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/archive/letter.h"
#include "common/archive/letter_widget.h"
#include "common/archive/text_height.h"
#include "common/display/palette.h"
#include "common/report/letter_window.h"
#include "diag/exam/proto_model.h"
#include "diag/save/save_names.h"
#include "diag/tests/diag_root.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_text.h"

namespace {

// Runs the letter window on an empty examination. The window, the text and the saved states are
// global, so SetUp puts them in a known state and TearDown removes what a test left open.
class DiagLetter : public DiagRootTest {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    registerDiagLetterCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/common/letter.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag/msgdbase.json");
  }
  void SetUp() override {
    DiagRootTest::SetUp();
    exam_ = std::make_unique<Exam>();
    std::strcpy(exam_->head.name, "Carotid");
    saved_ = proto_current;
    proto_current = exam_.get();
    freeLetter();
    // Starts as never saved, so a test that later finds 1 or 0 knows its own steps caused it.
    flag_letter_saved = 2;
    flag_snapshot = 0;
    for (int kind : {KIND_EXAM, KIND_SNAPSHOT, KIND_FULL}) setSavedState(kind, STATE_NEVER_SAVED);
    modeSaveExam(KIND_EXAM);
  }
  void TearDown() override {
    // A failed test can leave the question, the letter or both open. The loop ends once neither
    // name is found, so destroying a widget must also take it out of the lookup.
    while (ApWidget("save_letter") || ApWidget("dialog_letter")) {
      if (PtWidget_t* q = ApWidget("save_letter")) PtDestroyWidget(q);
      if (PtWidget_t* d = ApWidget("dialog_letter")) PtDestroyWidget(d);
    }
    // Done while exam_ still exists, as the member is destroyed only after TearDown.
    proto_current = saved_;
    freeLetter();
    DiagRootTest::TearDown();
  }
  // The mode goes through the settings file because opening the letter reads it from there and
  // overwrites mode_save_exam.
  static void modeSaveExam(int mode) {
    writeFile("/home/config/fileInit.cfg", "[Sauvegarde examen DIAGNOSTIC]\nmode_save_exam = " + std::to_string(mode) + "\n");
  }
  static PtWidget_t* open() {
    openReportLetter();
    return ApWidget("PtMultiTextLetter");
  }
  // Both flags must be set; a button with only one of them, or no button at all, counts as not
  // ghosted.
  static bool saveGhosted() {
    PtWidget_t* ok = ApWidget("PtButtonOkLetter");
    return ok && (PtWidgetFlags(ok) & (Pt_BLOCKED | Pt_GHOST)) == (Pt_BLOCKED | Pt_GHOST);
  }
  std::unique_ptr<Exam> exam_;
  Exam* saved_ = nullptr;
};

// At opening: saved exactly when the examination kind of mode_save_exam is saved.
TEST_F(DiagLetter, OpeningFollowsTheSavedStateOfTheRememberedKind) {
  // Only the remembered kind matters: in the second row the full kind is saved but the examination
  // is modified, so the flag stays 2. In the fourth the full kind is remembered and saved, so 0
  // becomes 1. Where the kind is not saved, the flag keeps what it had, be it 0 or 2.
  struct Case {
    int mode, examState, fullState, flagBefore, flagAfter;
  } cases[] = {
      {KIND_EXAM, STATE_SAVED, STATE_NEVER_SAVED, 2, 1},
      {KIND_EXAM, STATE_MODIFIED, STATE_SAVED, 2, 2},
      {KIND_EXAM, STATE_NEVER_SAVED, STATE_SAVED, 0, 0},
      {KIND_FULL, STATE_NEVER_SAVED, STATE_SAVED, 0, 1},
      {7, STATE_SAVED, STATE_SAVED, 2, 2},  // another mode counts as not saved
  };
  for (const Case& c : cases) {
    modeSaveExam(c.mode);
    setSavedState(KIND_EXAM, c.examState);
    setSavedState(KIND_FULL, c.fullState);
    flag_letter_saved = c.flagBefore;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(flag_letter_saved, c.flagAfter) << c.mode << " " << c.examState;
    EXPECT_EQ(saveGhosted(), c.flagAfter == 1) << c.mode << " " << c.examState;
    EXPECT_EQ(mode_save_exam, c.mode);
    // Closes the window so that the next case goes through opening again, where the flag is
    // decided.
    PtDestroyWidget(ApWidget("dialog_letter"));
  }
}

TEST_F(DiagLetter, EditSaveQuitThroughTheStates) {
  setSavedState(KIND_EXAM, STATE_SAVED);
  // Two kinds are saved and the snapshot is not, so the save below can show which states it
  // touches.
  setSavedState(KIND_FULL, STATE_SAVED);
  PtWidget_t* t = open();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(flag_letter_saved, 1);
  EXPECT_TRUE(saveGhosted());
  // The first keystroke makes it changed and Save usable.
  PtTextInsertTyped(t, "Normal flow.");
  EXPECT_EQ(flag_letter_saved, 0);
  EXPECT_FALSE(saveGhosted());
  // Save: the letter stored, the examination and the playback modified.
  activateButtonSaveLetter();
  EXPECT_EQ(flag_letter_saved, 1);
  EXPECT_TRUE(saveGhosted());
  ASSERT_NE(text_letter, nullptr);
  EXPECT_STREQ(text_letter, "Normal flow.");
  // Saving the letter turns the two saved kinds into modified ones, while a kind never saved stays
  // never saved.
  EXPECT_EQ(examSaved, STATE_MODIFIED);
  EXPECT_EQ(playbackSaved, STATE_MODIFIED);
  EXPECT_EQ(snapshotSaved, STATE_NEVER_SAVED);
  EXPECT_NE(ApWidget("dialog_letter"), nullptr);
  // Saved: quit closes at once.
  activateButtonExitLetter();
  EXPECT_EQ(ApWidget("save_letter"), nullptr);
  EXPECT_EQ(ApWidget("dialog_letter"), nullptr);
}

// Cancel keeps the window with its unsaved text, No closes it and stores nothing, and Yes stores
// the text and closes. Only Yes touches the examination, which turns from saved to modified.
TEST_F(DiagLetter, QuitOfAChangedLetterAsksAndEachAnswerDoesItsPart) {
  struct Case {
    const char* button;
    bool letterOpen;
    const char* stored;
    int examState, flag;
  } cases[] = {{"PtButtonCancelSaveLetter", true, nullptr, STATE_SAVED, 0},
               {"PtButtonSaveLetterNo", false, nullptr, STATE_SAVED, 0},
               {"PtButtonSaveLetterYes", false, "Dear colleague", STATE_MODIFIED, 1}};
  for (const Case& c : cases) {
    // Drops the text of the previous case, so a non-null text_letter can only come from this one.
    freeLetter();
    setSavedState(KIND_EXAM, STATE_SAVED);
    flag_letter_saved = 2;
    PtWidget_t* t = open();
    ASSERT_NE(t, nullptr);
    // Typing lowers the flag to 0, without which quitting would close at once and ask nothing.
    PtTextInsertTyped(t, "Dear colleague");
    activateButtonExitLetter();
    ASSERT_NE(ApWidget("save_letter"), nullptr) << c.button;
    // The handler is called directly; the widget passed to it tells which answer was given.
    on_msgSaveLetterOK(ApWidget(c.button), nullptr, nullptr);
    EXPECT_EQ(ApWidget("save_letter"), nullptr) << c.button;
    EXPECT_EQ(ApWidget("dialog_letter") != nullptr, c.letterOpen) << c.button;
    if (c.stored)
      EXPECT_STREQ(text_letter, c.stored);
    else
      EXPECT_EQ(text_letter, nullptr) << c.button;
    EXPECT_EQ(examSaved, c.examState) << c.button;
    EXPECT_EQ(flag_letter_saved, c.flag) << c.button;
    // Cancel leaves the letter open, so it is closed here before the next case opens its own.
    if (PtWidget_t* d = ApWidget("dialog_letter")) PtDestroyWidget(d);
  }
}

TEST_F(DiagLetter, FontChangeIsRedAndMakesTheLetterChanged) {
  setSavedState(KIND_EXAM, STATE_SAVED);
  PtWidget_t* t = open();
  ASSERT_NE(t, nullptr);
  PtTextInsertTyped(t, "Impression");
  activateButtonSaveLetter();
  ASSERT_EQ(flag_letter_saved, 1);
  // Without a selection nothing changes.
  int start = 0, end = 0;
  // Start and end are both 0, an empty selection, which changeFontLetter refuses with -1.
  PtTextSetSelection(t, &start, &end);
  EXPECT_EQ(changeFontLetter(), -1);
  EXPECT_EQ(flag_letter_saved, 1);
  start = 0;
  // "Impression" has ten letters, so 0 to 10 covers the whole text.
  end = 10;
  PtTextSetSelection(t, &start, &end);
  // The answer is set before the call because changeFontLetter asks for the font while it runs.
  td::answer("helv18");
  EXPECT_EQ(changeFontLetter(), 0);
  PtMultiTextAttributes_t a{};
  int rs = 0, re = 0;
  // Position 2 lies inside the changed range, so its attributes show the new font and colour.
  ASSERT_NE(PtMultiTextGetAttributes(t, 2, &a, &rs, &re), nullptr);
  EXPECT_STREQ(a.font, "helv18");
  EXPECT_EQ(a.text_color, getColorRed());
  EXPECT_EQ(flag_letter_saved, 0);
  EXPECT_FALSE(saveGhosted());
}

TEST_F(DiagLetter, TextStopsAt950PixelsWithEndOfPage) {
  PtWidget_t* t = open();
  ASSERT_NE(t, nullptr);
  // The end of the page is noticed by a rise in the dialog count, so the count before typing is
  // kept for comparison.
  const uint64_t before = td::dialogs();
  td::answer("1");  // "End of page"
  int lines = 0;
  // Adds one line at a time until the dialog appears; the limit of 500 ends the loop if it never
  // does, and the assertion below then fails.
  for (; lines < 500 && td::dialogs() == before; ++lines) PtTextInsertTyped(t, "\nline");
  ASSERT_EQ(td::dialogs(), before + 1) << "the page never filled";
  // What stayed fits: at most 950 pixels of text.
  EXPECT_EQ(calculateTextHeight(t), 0);
  EXPECT_LE(text_height, 950);
  EXPECT_EQ(LETTER_PAGE_HEIGHT, 951);
}

}  // namespace
