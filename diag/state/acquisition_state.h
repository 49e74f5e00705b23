// State of the live acquisition that the labels and the loudspeaker controls
// read as well as the acquisition's sequences.
#pragma once
#include <atomic>
#include <cstdint>

// 1 when the loudspeaker is on.
extern int soundState;
// Boosted emission power and the columns since it was switched on.
extern int mode_boost;
extern int cmpt_mode_boost;
// Analog envelope output of the current column, written by the interrupt
// handler with every column while the output is on.
extern std::atomic<uint16_t> val_env_out;
// 1: the board's signal processor is being debugged: no EPLD set-up and no
// start watchdog.
extern int flag_debug_DSP;
