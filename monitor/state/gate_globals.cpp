/*
 * Holds the settings and flags shared by board programming and acquisition start, and tells a
 * reviewed archive from this run's own recording.
 */
#include "monitor/state/gate_globals.h"

std::atomic<int> modeReadOnly{0};
int file_mode = 0;
int flag_board_acquired = 0;
int flag_extern = 0;
int8_t mode_boost = 0;
int num_spectre_actif = 0;
int soundValue = 6;
int flag_save_power_config = 0;
std::atomic<int> fftStarted{0};
ParamSpectre CurrentParamSpectre;

// Both units start at depth 30 for every frequency.
int current_depth_M_1M[2] = {30, 30}, current_depth_M_2M[2] = {30, 30}, current_depth_M_4M[2] = {30, 30},
    current_depth_M_8M[2] = {30, 30}, current_depth_M_16M[2] = {30, 30};

bool reviewingArchive() { return file_mode == 2 && flag_board_acquired == 0; }
