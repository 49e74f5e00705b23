/*
 * Decides from plain values when a replay starts, pauses and ends, keeping nothing between calls.
 */
#include "diag/replay/replay_rules.h"

#include <algorithm>

bool replayMayStart(const ReplayStartConditions& c) {
  return c.digitalBoard && !c.readOnly && !c.acquiring && !c.boardState2 && !c.playing;
}

int replayStartColumn(int state, int firstShown, int oldest) {
  return state == kReplayPaused ? firstShown : oldest;
}

int screenColumns(int speed) { return kScreenSteps * std::max(speed, 1); }

bool pauseAllowed(int state, bool makingVideo, int ringLength, int oldest, int speed) {
  return state == kReplayPlaying && !makingVideo && ringLength - oldest >= screenColumns(speed);
}

// At speed 1, column 5000 gives 4200; 1500 would give 700 and is raised to an oldest column of
// 1000.
int pausedFirstColumn(int current, int oldest, int speed) {
  const int first = current - screenColumns(speed);
  if (first < oldest || first < 0) return std::max(oldest, 0);
  return first;
}

// The oldest column cancels out, so the test amounts to current >= ringLength.
bool replayAtEnd(int ringLength, int oldest, int current) { return ringLength - oldest <= current - oldest; }

