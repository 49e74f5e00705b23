// State of tcdmonitor that the per-gate board programming, the gate limits
// and the acquisition start read and write.
#pragma once
#include <atomic>
#include <cstdint>

#include "common/display/modem_image.h"  // flag_visu_modeM
#include "common/processing/param_spectre.h"

extern std::atomic<int> modeReadOnly;  // 1: no board, review only
extern int file_mode;                  // 0 default, 1 configuration, 2 archive, 3 snapshot
extern int flag_extern;                // external input: probes passed as "not configured"
extern int8_t mode_boost;              // boost flag of the emission power
extern int num_spectre_actif;          // active gate
extern int soundValue;                 // Doppler sound volume, 6 built in
extern int flag_save_power_config;
extern std::atomic<int> fftStarted;    // 1 while the board's FFT runs
extern ParamSpectre CurrentParamSpectre;

// M-mode depth remembered per probe frequency, by unit.
extern int current_depth_M_1M[2], current_depth_M_2M[2], current_depth_M_4M[2], current_depth_M_8M[2],
    current_depth_M_16M[2];
