// The interrupt thread: owns the Doppler board. It attaches the board and its
// interrupt, then wakes on each interrupt (1 s time-out), turns keys into key
// events, takes each DMA column into the rings, processes it, and reports to
// the GUI thread by pulses.
#pragma once
#include <csignal>
#include <cstdint>

// Thread body; returns only when the board cannot be attached.
void* interrupt_thread(void* arg);
// Interrupt context: records which of the board's interrupts occurred.
const struct sigevent* interruptHandler(void* area, int id);

// The ring column of the next wake: wraps after the last column (the ring
// is then full: bufferFill) and reads the write position under `mutex`.
int nextColumn();
// Asks the thread to detach the board's interrupt and end at its next wake
// (tests; the program's thread runs for the life of the process).
void stopInterruptThread();
// The last board accesses of a program that ends on a fatal signal: stops
// the thread (waiting at most timeout_ms), detaches the interrupt and turns
// the board's interrupts off, that write last.
void quietBoardForExit(int timeout_ms);

// One wake of the thread for ring column `col`: start watchdog, then a
// pending status, then a pending column; a timed-out wake takes neither.
void interruptThreadWake(int col, bool timedOut);
// The column step: intake of the DMA block, per-gate processing, pulses,
// trends, recording limits.
void columnStep(const uint16_t* block, int col);
// One replay step of a stopped recording.
void replayStep(int col);

// Pulse to the GUI thread's input procedure.
void sendPulse(int value);
// Adds n samples of src to dst element by element.
void addSoundSample(uint16_t* dst, const uint16_t* src, int n);
