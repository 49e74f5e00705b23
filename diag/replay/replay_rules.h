// The decisions of the sound-track replay, free of widgets and board: when a
// replay may start or pause, where it starts and where a pause leaves the
// screen, when the buffer is at its end, and the volume keys.
#pragma once
#include <cstdint>

#include "devlib/key_symbols.h"
#include "devlib/volume_keys.h"
#include "diag/state/replay_state.h"  // kReplayStopped, kReplayPlaying, kReplayPaused

// One screen of the Doppler window: 800 display steps of speedDopp columns.
constexpr int kScreenSteps = 800;

struct ReplayStartConditions {
  bool digitalBoard = true;
  bool readOnly = false;
  bool acquiring = false;
  bool boardState2 = false;  // archive vessel without spectrum
  bool playing = false;
};
// True when a replay may start now.
bool replayMayStart(const ReplayStartConditions& c);

// The first replayed column: the first shown one when paused, else the
// oldest stored one.
int replayStartColumn(int state, int firstShown, int oldest);

// Columns of one screen at a speed (a speed below 1 counts as 1).
int screenColumns(int speed);

// A pause needs a replay that plays, no video capture, and a stored record
// of at least one screen (the used ring length minus the oldest column).
bool pauseAllowed(int state, bool makingVideo, int ringLength, int oldest, int speed);
// The first shown column after a pause at `current`: one screen back,
// raised to the oldest column when it falls below it or below 0.
int pausedFirstColumn(int current, int oldest, int speed);

// The replay tick's end test: the replay position has reached the number of
// stored columns.
bool replayAtEnd(int ringLength, int oldest, int current);

