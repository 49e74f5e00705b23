// The acquisition thread of tcddiag and the board's interrupt handler. The
// thread owns the board: it attaches it, waits for its interrupts (1 s
// time-out) and turns each DMA transfer into one column of the current
// vessel, pulsing the GUI thread with the column's index.
#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>

// The GUI channel (attached to the loop; every pulse goes there), the
// command channel (connected, never received on), their connections, the
// program's pulse and its event.
extern int chid, chid_command;
extern int coid, coid_command;
extern int pulse;
extern struct sigevent sigev;
// Id of the attached interrupt handler.
extern int id;

// Set by the handler, taken by the thread.
extern std::atomic<int> int_local;
extern std::atomic<int> intDMA;
// Analog envelope output of the current column, written by the handler with
// every column while the output is on.
extern std::atomic<uint16_t> val_env_out;
extern int posAxeFFT;
// 1: the board's signal processor is being debugged: no EPLD set-up and no
// start watchdog.
extern int flag_debug_DSP;

const struct sigevent* interruptHandler(void* area, int id);
void* interrupt_thread(void* arg);
// The last board accesses of a program that ends on a fatal signal: stops
// the thread (waiting at most timeout_ms), detaches the interrupt and turns
// the board's interrupts off, that write last.
void quietBoardForExit(int timeout_ms);
