/*
 * Defines the shared acquisition state, all of it zero at start.
 */
#include "diag/state/acquisition_state.h"

int soundState = 0;
int mode_boost = 0;
int cmpt_mode_boost = 0;
std::atomic<uint16_t> val_env_out{0};
int flag_debug_DSP = 0;
