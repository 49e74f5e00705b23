/*
 * Runs the decision functions through tables of inputs and expected results, then checks which
 * labels the save questions pick. The state is passed in as arguments, so the tests set no global
 * flag and create no widget. The name overloads turn results into words, and the streamed values
 * identify the row that failed.
 */
#include "monitor/state/save_state.h"

#include <gtest/gtest.h>

#include "monitor/session/save_dialogs.h"

namespace {

const char* name(ExitStep s) {
  switch (s) {
    case ExitStep::Nothing: return "nothing";
    case ExitStep::AskSaveMonitoring: return "ask monitoring";
    case ExitStep::AskSavePreview: return "ask preview";
    case ExitStep::Leave: return "leave";
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return "?";
}

// Expected and actual values both pass through this function, so the wording is free, but two
// enumerators must not share a text or a mismatch between them would pass.
const char* name(AfterAnswer a) {
  switch (a) {
    case AfterAnswer::Close: return "stay";
    case AfterAnswer::Leave: return "leave";
    case AfterAnswer::Redo: return "redo";
  }
  return "?";
}

TEST(SaveState, LeavingTheMonitoringWindowByState) {
  // ExitState is filled by position, so reordering its int fields would still compile while
  // changing what the rows mean. The row {0, 1, 1, 2, 0} shows the order of the tests: the
  // monitoring is saved, yet recording and live are both 1, so the result is Nothing.
  struct Case {
    ExitState s;
    ExitStep step;
  } cases[] = {
      // replay, recording, live, monitoring saved, preview saved
      {{1, 1, 0, 0, 0}, ExitStep::Nothing},            // a replay runs
      {{1, 0, 0, 2, 2}, ExitStep::Nothing},
      {{0, 1, 1, 0, 0}, ExitStep::Nothing},            // recording live: freeze first
      {{0, 1, 1, 2, 0}, ExitStep::Nothing},
      {{0, 1, 0, 0, 0}, ExitStep::AskSaveMonitoring},  // frozen, never saved
      {{0, 1, 0, 1, 0}, ExitStep::AskSaveMonitoring},  // frozen, changed since saved
      {{0, 1, 0, 2, 0}, ExitStep::Leave},              // frozen, saved
      {{0, 0, 0, 0, 0}, ExitStep::AskSavePreview},     // not recording, frozen, report not saved
      {{0, 0, 0, 0, 1}, ExitStep::AskSavePreview},
      {{0, 0, 0, 0, 2}, ExitStep::Leave},              // report saved
      {{0, 0, 1, 0, 0}, ExitStep::Leave},              // set-up, live
      {{0, 2, 1, 0, 0}, ExitStep::AskSaveMonitoring},  // another recording value counts as frozen
      {{0, 2, 0, 2, 0}, ExitStep::Leave},
      {{2, 1, 0, 0, 0}, ExitStep::AskSaveMonitoring},  // a paused replay does not stop the question
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails.
  for (const Case& c : cases)
    EXPECT_STREQ(name(exitMonitoringStep(c.s)), name(c.step))
        << "replay " << c.s.replay << " recording " << c.s.recording << " live " << c.s.live << " saved "
        << c.s.monitoringSaved << "/" << c.s.previewSaved;
}

TEST(SaveState, LeavingFromThePreview) {
  // Replay and live stay 0 in these rows because quitPreviewStep reads neither. Recording 2 leaves
  // here with nothing saved, whereas exitMonitoringStep asks about the monitoring for the same
  // state. In the snapshot rows recording is 1 and the monitoring unsaved, which without the
  // snapshot flag would ask about the monitoring.
  struct Case {
    ExitState s;
    bool snapshot;
    ExitStep step;
  } cases[] = {
      {{0, 1, 0, 0, 0}, false, ExitStep::AskSaveMonitoring},
      {{0, 1, 0, 2, 0}, false, ExitStep::Leave},
      {{0, 2, 0, 0, 0}, false, ExitStep::Leave},
      {{0, 0, 0, 0, 0}, false, ExitStep::AskSavePreview},
      {{0, 0, 0, 0, 2}, false, ExitStep::Leave},
      {{0, 1, 0, 0, 1}, true, ExitStep::AskSavePreview},  // a snapshot archive asks about its page
      {{0, 1, 0, 0, 2}, true, ExitStep::Leave},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(name(quitPreviewStep(c.s, c.snapshot)), name(c.step))
        << "recording " << c.s.recording << " saved " << c.s.monitoringSaved << "/" << c.s.previewSaved
        << " snapshot " << c.snapshot;
}

TEST(SaveState, AnswerToTheMonitoringQuestion) {
  // The Return rows set exit or redo to 1 to show that Return is decided before either. For Return
  // and No the saved value is 0, as no save took place; the function looks at it only for Yes.
  struct Case {
    SaveAnswer answer;
    int saved, exit, redo;
    AfterAnswer after;
  } cases[] = {
      {SaveAnswer::Return, 0, 1, 0, AfterAnswer::Close},
      {SaveAnswer::Return, 0, 0, 1, AfterAnswer::Close},
      {SaveAnswer::Yes, 1, 1, 0, AfterAnswer::Leave},
      {SaveAnswer::Yes, 1, 0, 1, AfterAnswer::Redo},
      {SaveAnswer::Yes, 1, 0, 0, AfterAnswer::Close},
      // A save that failed keeps the recording: no leave, no redo.
      {SaveAnswer::Yes, -1, 1, 0, AfterAnswer::Close},
      {SaveAnswer::Yes, -1, 0, 1, AfterAnswer::Close},
      {SaveAnswer::Yes, -1, 0, 0, AfterAnswer::Close},
      {SaveAnswer::No, 0, 1, 0, AfterAnswer::Leave},
      {SaveAnswer::No, 0, 0, 1, AfterAnswer::Redo},
      {SaveAnswer::No, 0, 0, 0, AfterAnswer::Close},
  };
  // The answer has no name overload and prints as a number: 0 Return, 1 Yes, 2 No.
  for (const Case& c : cases)
    EXPECT_STREQ(name(afterSaveMonitoring(c.answer, c.saved, c.exit, c.redo)), name(c.after))
        << "answer " << int(c.answer) << " saved " << c.saved << " exit " << c.exit << " redo " << c.redo;
}

// This question has no redo argument, so a successful save or a No leads to Leave when exit is 1
// and to Close otherwise.
TEST(SaveState, AnswerToTheReportQuestion) {
  EXPECT_EQ(afterSavePreview(SaveAnswer::Return, 0, 1), AfterAnswer::Close);
  EXPECT_EQ(afterSavePreview(SaveAnswer::No, 0, 1), AfterAnswer::Leave);
  EXPECT_EQ(afterSavePreview(SaveAnswer::No, 0, 0), AfterAnswer::Close);
  EXPECT_EQ(afterSavePreview(SaveAnswer::Yes, 1, 1), AfterAnswer::Leave);
  EXPECT_EQ(afterSavePreview(SaveAnswer::Yes, 1, 0), AfterAnswer::Close);
  EXPECT_EQ(afterSavePreview(SaveAnswer::Yes, -1, 1), AfterAnswer::Close);
}

// Exit and redo choose the title and the action named in the text, while saved 1 changes only the
// text, by the ending Modif. For exit 0, redo 1, saved 1 the monitoring title is
// PtLabelMsgRedoMonitoringTitle, the same as for saved 0, and the text is
// PtLabelMsgSaveMonitoringRedoModif.
TEST(SaveState, QuestionWordingByActionAndState) {
  struct Case {
    int exit, redo, saved;
    const char *title, *text, *previewTitle, *previewText;
  } cases[] = {
      {1, 0, 0, "PtLabelMsgExitMonitoringTitle", "PtLabelMsgSaveMonitoringExit", "PtLabelMsgExitPreviewTitle",
       "PtLabelMsgSavePreviewExit"},
      {1, 0, 1, "PtLabelMsgExitMonitoringTitle", "PtLabelMsgSaveMonitoringExitModif", "PtLabelMsgExitPreviewTitle",
       "PtLabelMsgSavePreviewExitModif"},
      {0, 1, 0, "PtLabelMsgRedoMonitoringTitle", "PtLabelMsgSaveMonitoringRedo", "PtLabelMsgRedoPreviewTitle",
       "PtLabelMsgSavePreviewRedo"},
      {0, 1, 1, "PtLabelMsgRedoMonitoringTitle", "PtLabelMsgSaveMonitoringRedoModif", "PtLabelMsgRedoPreviewTitle",
       "PtLabelMsgSavePreviewRedoModif"},
      {0, 0, 0, "PtLabelMsgSaveMonitoringTitle", "PtLabelMsgSaveMonitoringOnly", "PtLabelMsgSavePreviewTitle",
       "PtLabelMsgSavePreviewOnly"},
      {0, 0, 1, "PtLabelMsgSaveMonitoringTitle", "PtLabelMsgSaveMonitoringOnlyModif", "PtLabelMsgSavePreviewTitle",
       "PtLabelMsgSavePreviewOnlyModif"},
  };
  for (const Case& c : cases) {
    // One row feeds the same three values to both functions, so the monitoring and preview labels
    // are checked side by side.
    const QuestionLabels m = saveMonitoringLabels(c.exit, c.redo, c.saved);
    const QuestionLabels p = savePreviewLabels(c.exit, c.redo, c.saved);
    // STREQ compares the characters; EXPECT_EQ on these pointers would compare addresses.
    EXPECT_STREQ(m.title, c.title);
    EXPECT_STREQ(m.text, c.text);
    EXPECT_STREQ(p.title, c.previewTitle);
    EXPECT_STREQ(p.text, c.previewText);
  }
}

}  // namespace
