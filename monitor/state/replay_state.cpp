/*
 * Holds the shared replay variables, which start idle with no timer set.
 */
#include "monitor/state/replay_state.h"

std::atomic<int> fftTimerStarted{0};
std::atomic<int> mode_create_video{0};
int mode_sound_track = 0;
RtTimer_t* timerCineloop = nullptr;
long val_time_init_sound_track = 0;
int num_col_init_sound_track = 0;
int num_col_ppm = 0;
