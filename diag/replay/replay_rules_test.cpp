// The replay's decisions as tables: when it starts and pauses, where a pause
// leaves the screen in both ring lengths, the end of the buffer, the volume.
#include "diag/replay/replay_rules.h"

#include <gtest/gtest.h>

#include "diag/state/diag_rings.h"

namespace {

// The default conditions allow a start. Each case then changes a single field, so a refusal can be
// put down to that field.
TEST(ReplayRules, StartIsRefusedInEachBlockingState) {
  const ReplayStartConditions ok;
  EXPECT_TRUE(replayMayStart(ok));
  struct Case {
    const char* why;
    ReplayStartConditions c;
  } cases[] = {
      {"analog board", {false, false, false, false, false}}, {"read-only", {true, true, false, false, false}},
      {"acquiring", {true, false, true, false, false}},      {"board state 2", {true, false, false, true, false}},
      {"already playing", {true, false, false, false, true}},
  };
  for (const Case& k : cases) EXPECT_FALSE(replayMayStart(k.c)) << k.why;
}

// The shown column, 5000, counts only in the paused state; a stopped replay goes back to the
// oldest one, 3000.
TEST(ReplayRules, StartColumnIsTheShownOneOnlyWhenPaused) {
  EXPECT_EQ(replayStartColumn(kReplayPaused, 5000, 3000), 5000);
  EXPECT_EQ(replayStartColumn(kReplayStopped, 5000, 3000), 3000);
}

// At speed 1 a screen takes 800 columns, so 800 stored ones allow a pause and 799 do not, in both
// ring lengths. At speed 8 it takes 6400, more than the whole short ring holds. The last three
// rows have columns enough and are refused for the video capture or the state.
TEST(ReplayRules, PauseNeedsOneScreenOfRecordInEitherRingLength) {
  struct Case {
    int state;
    bool video;
    int length, oldest, speed;
    bool want;
  } cases[] = {
      {kReplayPlaying, false, BUFF_SPECTRE_MAX, 0, 1, true},
      {kReplayPlaying, false, BUFF_SPECTRE_MAX, BUFF_SPECTRE_MAX - 800, 1, true},
      {kReplayPlaying, false, BUFF_SPECTRE_MAX, BUFF_SPECTRE_MAX - 799, 1, false},
      // The short ring: a record shorter than a screen there is short too.
      {kReplayPlaying, false, BUFF_SPECTRE_SHORT, BUFF_SPECTRE_SHORT - 799, 1, false},
      {kReplayPlaying, false, BUFF_SPECTRE_SHORT, BUFF_SPECTRE_SHORT - 800, 1, true},
      {kReplayPlaying, false, BUFF_SPECTRE_SHORT, 0, 8, false},  // 4000 < 6400
      {kReplayPlaying, false, BUFF_SPECTRE_MAX, 0, 8, true},
      {kReplayPlaying, true, BUFF_SPECTRE_MAX, 0, 1, false},
      {kReplayPaused, false, BUFF_SPECTRE_MAX, 0, 1, false},
      {kReplayStopped, false, BUFF_SPECTRE_MAX, 0, 1, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(pauseAllowed(k.state, k.video, k.length, k.oldest, k.speed), k.want)
        << k.length << " " << k.oldest << " speed " << k.speed;
}

TEST(ReplayRules, PauseStepsBackOneScreenHeldAtTheOldestColumn) {
  EXPECT_EQ(pausedFirstColumn(5000, 1000, 1), 4200);
  // Speed 2 doubles the step back: 5000 - 1600 = 3400.
  EXPECT_EQ(pausedFirstColumn(5000, 1000, 2), 3400);
  EXPECT_EQ(pausedFirstColumn(1500, 1000, 1), 1000);  // early in the record
  // 300 - 800 is negative, so the result is held at column 0.
  EXPECT_EQ(pausedFirstColumn(300, 0, 1), 0);
  // One screen back lands exactly on the oldest column. With a screen of 0 columns the result
  // would stay at 1800.
  EXPECT_EQ(pausedFirstColumn(1800, 1000, 0), 1000);  // speed 0 counts as 1
}

TEST(ReplayRules, EndOfBufferAtTheRingLength) {
  // Column 3999 is the last of a 4000-column ring and is still to be replayed; the end comes one
  // further.
  EXPECT_FALSE(replayAtEnd(4000, 3000, 3999));
  EXPECT_TRUE(replayAtEnd(4000, 3000, 4000));
  // A position beyond the ring length counts as the end too, so the replay need not land exactly
  // on it.
  EXPECT_TRUE(replayAtEnd(12000, 0, 12001));
}

}  // namespace
