// State of tcdmonitor that the per-gate board programming, the gate limits
// and the acquisition start read and write.
#pragma once
#include <atomic>
#include <cstdint>

#include "common/display/modem_image.h"  // flag_visu_modeM
#include "common/processing/param_spectre.h"

extern std::atomic<int> modeReadOnly;  // 1: no board, review only
extern int file_mode;                  // 0 default, 1 configuration, 2 archive, 3 snapshot
// 1 once this run has started an acquisition on the board: the board is then
// handed back neutral even after a save switched the program to the archive.
extern int flag_board_acquired;
extern int flag_extern;                // external input: probes passed as "not configured"
extern int8_t mode_boost;              // boost flag of the emission power
extern int num_spectre_actif;          // active gate
extern int soundValue;                 // Doppler sound volume, 6 built in
extern int flag_save_power_config;
extern std::atomic<int> fftStarted;    // 1 while the board's FFT runs
extern ParamSpectre CurrentParamSpectre;

// An archive opened for review (file_mode 2, the board never taken by this
// run). A recording of this run that was saved, and so goes on under its
// archive's name, is not one: it can still be redone or renamed.
bool reviewingArchive();

// M-mode depth remembered per probe frequency, by unit.
extern int current_depth_M_1M[2], current_depth_M_2M[2], current_depth_M_4M[2], current_depth_M_8M[2],
    current_depth_M_16M[2];
