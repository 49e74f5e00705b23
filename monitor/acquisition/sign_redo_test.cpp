// What the sign button does in each state of the board, the recording and
// the review: sign, nothing, close the sound track, Redo or the save question.
#include <gtest/gtest.h>

#include "monitor/acquisition/sign_redo.h"

namespace {

TEST(SignRedo, ActionByStateTable) {
  using A = SignAction;
  struct Case { SignState s; A action; } cases[] = {
      {{true, false, true, false, false}, A::Nothing},          // archive
      {{true, true, false, false, true}, A::Nothing},
      {{false, false, true, false, false}, A::ChangeSign},      // set-up, live
      {{false, false, false, true, false}, A::CloseSoundTrack}, // spectrum playback with the sound track
      {{false, false, false, false, false}, A::NewAcquisition}, // spectrum playback: Redo
      {{false, true, true, false, false}, A::Nothing},          // recording live
      {{false, true, false, true, false}, A::CloseSoundTrack},
      {{false, true, false, false, false}, A::AskSaveThenRedo}, // stopped, not saved
      {{false, true, false, false, true}, A::NewAcquisition},   // stopped, saved
  };
  for (const Case& c : cases)
    EXPECT_EQ(signRedoAction(c.s), c.action) << c.s.archive << c.s.recording << c.s.live << c.s.soundTrackShown
                                             << c.s.saved;
}

}  // namespace
