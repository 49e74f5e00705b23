/*
 * Starts the replay at rest; the const mode_doppler links elsewhere only through the header's
 * extern.
 */
#include "diag/state/replay_state.h"

const int mode_doppler = 1;
RtTimer_t* timerCineloop = nullptr;
std::atomic<int> mode_create_video{0};
int num_col_ppm = 0;
int mode_sound_track = 0;
