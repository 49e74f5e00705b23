// What the acquisition thread of tcddiag does after each wait for the board;
// the GUI thread's input procedure is input/input_proc, the start and stop of
// the board's FFT acquisition/fft_control.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "diag/state/acquisition_state.h"  // mode_boost

// Start watchdog: waits since the last acquisition start (up to 201) and
// restarts done.
extern int timer_start_valid;
extern int cmpt_error_start;
// Replay: 0 stopped, 1 playing, 2 paused.
extern std::atomic<int> fftTimerStarted;
// Last column handed to the display.
extern int num_col_aff_acq;

// The start watchdog after a wait; may restart the board, or end the program
// after the third start time-out.
void watchdogStartAcquisition(bool timed_out);
// The status byte of a local interrupt: keys, playback requests.
void handleStatusByte(int c);
// The DMA block into column c of the rings, processed, with its envelope
// output value.
void acquireColumn(int c);
// The analog envelope output value of processed ring column c.
uint16_t getEnvCanal(int c);
// M-mode parameters recorded with an M-mode column (7 bytes after its data).
void recordParamModeM(uint8_t* record);

// Pulse values other than column indices.
constexpr int PULSE_END_PLAYBACK = -10;
