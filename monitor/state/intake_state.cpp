/*
 * Starts the intake state with nothing pending and every counter at 0.
 */
#include "monitor/state/intake_state.h"

std::atomic<int> int_local{0};
std::atomic<uint8_t> intDMA{0};
std::atomic<uint32_t> val_env_out{0};

int timer_start_valid = 0;
int cmpt_error_start = 0;
long val_time_current = 0;
std::atomic<long> nb_col_env{0};
std::atomic<long> trend_time{0};
long current_time = 0;
long nb_points_correl_embole = 0;
int size_sound_track_M0 = 0;
int size_sound_track_M1 = 0;

// All three ids hold -1 until a real one is stored.
int id = -1;
int coid = -1;
int coid_command = -1;
