// Sound-track replay of a recorded monitoring or of a stored event: the
// board plays the recorded sound back column by column (the interrupt thread
// steps the display), or, without a sound track or for a video, a 5 ms timer
// steps the display one column per tick.
#pragma once
#include "monitor/replay/replay_rules.h"

// The refusal that holds for a start now (None: the start goes ahead).
ReplayRefusal currentReplayRefusal();
// Starts a replay from the first column on screen; timerChoice 0 asks for
// board playback first, 1 takes the timer.
void playSoundTrack(int timerChoice);
// 0; -1 when board playback has no sound track; -2 when the timer (or the
// frame image of a video) cannot be had.
int initPlaybackSoundTrack(int timerChoice);
// Pause and stop are one operation: the replay ends with the last screen in
// view; nothing during live acquisition.
void pauseSoundTrack();
void stopSoundTrack();
// One tick of the replay timer: 0 while replaying, -1 at the end.
int timerFct();

// The timer's replayed column is drawn by the GUI's pulse steps, as a column
// the board played back; set once at start-up (nullptr: nothing is drawn).
using ReplayColumnStep = void (*)(int column);
void setReplayColumnStep(ReplayColumnStep step);

// A video export captures frames while the replay runs (mode_create_video):
// `failed` when the replay or a frame could not be had, `ended` once the last
// column is shown (run from the loop, after the tick). One follower; setting
// it again replaces it.
struct VideoReplayFollower {
  void (*failed)() = nullptr;
  void (*ended)() = nullptr;
};
void setVideoReplayFollower(const VideoReplayFollower& follower);
