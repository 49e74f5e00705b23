/*
 * Runs the quit sequence against a recorder in place of the program, so no dialog opens and
 * nothing ends. The recorder answers with preset states and one preset cancel, and writes the
 * calls down as text; a case passes when the joined text matches, which checks the order of the
 * calls as well as their arguments.
 */
#include "diag/review/review_quit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diag/exam/proto_model.h"

namespace {

// Records the sequence: "ask <kind> exit <flag> state <s>", "reopen", "end".
class Recorder final : public QuitActions {
 public:
  int exam = STATE_NEVER_SAVED, snapshot = STATE_NEVER_SAVED, full = STATE_NEVER_SAVED;
  bool cancel = false;
  std::vector<std::string> steps;
  // A kind that is neither examination nor snapshot reads the full state.
  int state(int kind) override { return kind == KIND_EXAM ? exam : kind == KIND_SNAPSHOT ? snapshot : full; }
  bool ask(int mode, int exit, int s) override {
    steps.push_back("ask " + std::to_string(mode) + " exit " + std::to_string(exit) + " state " + std::to_string(s));
    // The same answer goes to every question of a case.
    return cancel;
  }
  void reopenReview() override { steps.push_back("reopen"); }
  void endProgram() override { steps.push_back("end"); }
};

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : "; ") + s;
  return out;
}

TEST(ReviewQuit, QuestionsByViewArchiveAndSavedStates) {
  constexpr int S = STATE_SAVED, N = STATE_NEVER_SAVED, M = STATE_MODIFIED;
  // In the expected text, kind 2 is the examination, 3 the snapshot and 4 the full examination;
  // state 2 is never saved, 3 modified. The cancelled case stops after kind 2, although the full
  // examination is unsaved too.
  struct Case {
    int snapshot, opened, snap_state, exam, full;
    bool cancel;
    const char* steps;
  } cases[] = {
      // Live examination.
      {0, 0, N, S, S, false, "end"},
      // Saved in full: the review pages are in it, nothing to ask.
      {0, 0, N, N, S, false, "end"},
      {0, 0, N, M, S, false, "end"},
      {0, 0, N, S, N, false, "ask 4 exit 1 state 2"},
      {0, 0, N, S, M, false, "ask 4 exit 1 state 3"},
      {0, 0, N, N, N, false, "ask 2 exit 0 state 2; ask 4 exit 1 state 2"},
      {0, 0, N, M, N, true, "ask 2 exit 0 state 3"},
      // Examination file opened for reading.
      {0, 1, N, S, N, false, "end"},
      {0, 1, N, N, N, false, "ask 2 exit 1 state 2"},
      {0, 1, N, M, S, false, "ask 2 exit 1 state 3"},
      // Snapshot view.
      {1, 1, N, S, S, false, "ask 3 exit 0 state 2; end"},
      {1, 1, S, N, N, false, "end"},
      {1, 0, M, S, S, false, "ask 3 exit 0 state 3; reopen; end"},
      {1, 0, S, N, S, false, "reopen; end"},
      {1, 0, S, N, N, false, "reopen; ask 2 exit 0 state 2; ask 4 exit 1 state 2"},
  };
  for (const Case& c : cases) {
    Recorder r;
    r.snapshot = c.snap_state;
    r.exam = c.exam;
    r.full = c.full;
    r.cancel = c.cancel;
    runQuitSequence(c.snapshot, c.opened, r);
    // The message prints the states as three digits in the order snapshot, examination, full.
    EXPECT_EQ(join(r.steps), c.steps) << "snapshot " << c.snapshot << " opened " << c.opened << " states "
                                       << c.snap_state << c.exam << c.full << " cancel " << c.cancel;
  }
}

}  // namespace
