// Replay state shared by the sound-track player, the draw path, the input
// procedure and the interrupt thread (which reads it while the board plays
// the sound track back).
//
// fftTimerStarted: 0 never started -> 1 replaying (start) -> 2 paused or
// stopped (pause, stop, end of the columns, end of board playback) -> 1
// (start again from the first column on screen). 1 -> 0 when a board
// playback's loaded ring ends, followed at once by the continuation start.
#pragma once
#include <atomic>

struct RtTimer_t;

extern std::atomic<int> fftTimerStarted;
// 1 while a video is being made from the replay.
extern std::atomic<int> mode_create_video;
// 1 while the sound-track module is shown.
extern int mode_sound_track;
// The 5 ms replay timer, nullptr when none.
extern RtTimer_t* timerCineloop;
// Time and first column of the monitoring when the replay started.
extern long val_time_init_sound_track;
extern int num_col_init_sound_track;
// Columns replayed since the replay began (frame k is column 8k).
extern int num_col_ppm;
