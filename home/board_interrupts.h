// The home program's use of the Doppler board: an interrupt thread that only
// turns front-keyboard codes into key events, and the hand-over of the board
// to a child program and back.
#pragma once
#include <atomic>
#include <csignal>
#include <cstdint>

// Set by the handler for a board status, read and cleared by the thread.
extern std::atomic<int> int_local;
extern std::atomic<int> intDMA;

// The key code a board status carries, or -1: a simple status below 0x80
// without bit 0x40 carries status & 0x3F; an extended status (0xF0 group)
// with status & 7 == 4 carries byte 2 of the extended word. Nothing while a
// command waits for its answer. Prints the console trace of a key status.
int keyCodeOfStatus(uint8_t status, uint32_t statusEtendu, bool commandPending);

const struct sigevent* interruptHandler(void* area, int id);
// Attaches the board and serves its key statuses until stopInterruptThread.
void* interrupt_thread(void* arg);
// Starts interrupt_thread at priority 24.
int startInterruptThread();
// Ends the thread (tests, and before the board is given up for good).
void stopInterruptThread();
// Waits up to timeout_ms for the thread's attach outcome; true when the
// board is attached.
bool waitBoardAttach(int timeout_ms);

// While a child runs: no board interrupt is served in this process.
void releaseBoard();
// After the child: interrupts served again and the bridge's interrupt
// enables (0x80900) set.
void reclaimBoard();
// For good (exit, fatal signal): INTCSR cleared and the interrupt detached.
void releaseBoardForGood();
