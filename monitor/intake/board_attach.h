// Whether the interrupt thread has attached the board: GUI board operations
// wait for it (bounded) before their first command, and the signal handler
// touches only a board this program attached. tcdmonitor's latch, with
// modeReadOnly following its outcome.
#pragma once
#include "devlib/board_attach.h"

// Interrupt thread: settles the latch; false when the GUI had already given
// up (the board must then be left alone).
bool settleBoardAttach(BoardAttach outcome);
// GUI thread: waits up to timeout_ms for the outcome; a wait that expires
// settles the latch as absent.
BoardAttach waitBoardAttach(int timeout_ms);
// The outcome so far (Pending while the thread is still attaching).
BoardAttach boardAttachState();
// Back to Pending (tests).
void resetBoardAttach();
