// The acquisition thread of tcddiag and the board's interrupt handler. The
// thread owns the board: it attaches it, waits for its interrupts (1 s
// time-out) and turns each DMA transfer into one column of the current
// vessel, pulsing the GUI thread with the column's index.
#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>

#include "diag/state/acquisition_state.h"  // val_env_out, flag_debug_DSP
#include "diag/state/channel_state.h"      // chid, coid, pulse, sigev

// Id of the attached interrupt handler.
extern int id;

// Set by the handler, taken by the thread.
extern std::atomic<int> int_local;
extern std::atomic<int> intDMA;
extern int posAxeFFT;

const struct sigevent* interruptHandler(void* area, int id);
void* interrupt_thread(void* arg);
// One wake of the thread for column c (the current one): a pending status
// is handled, then a DMA transfer becomes column c. True when it did.
bool takeInterruptWake(int c);
// The last board accesses of a program that ends on a fatal signal: stops
// the thread (waiting at most timeout_ms), detaches the interrupt and turns
// the board's interrupts off, that write last.
void quietBoardForExit(int timeout_ms);
