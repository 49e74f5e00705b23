// State of the sound-track replay of a frozen or stored vessel, shared by the
// player, its pane, the Doppler window's commands and the video export.
//
// fftTimerStarted (acquisition_thread.h): 0 stopped -> 1 playing (Start)
// -> 2 paused (Pause) -> 1 (Start again, from the first shown column);
// playing or paused -> 0 by Stop, by the end of the buffer or by the board's
// end-of-playback pulse. Hiding the pane stops a replay.
#pragma once
#include <atomic>

// Replay state (fftTimerStarted): 0 stopped, 1 playing, 2 paused.
constexpr int kReplayStopped = 0, kReplayPlaying = 1, kReplayPaused = 2;

struct RtTimer_t;

// Both examination programs drive the digital board only.
extern const int mode_doppler;
// The 5 ms replay timer, nullptr when none (board playback needs none).
extern RtTimer_t* timerCineloop;
// 1 while the replay feeds a video export.
extern std::atomic<int> mode_create_video;
// Columns replayed since the start (frame k is column 8k of a capture).
extern int num_col_ppm;
// 1 while the sound-track pane is shown.
extern int mode_sound_track;
