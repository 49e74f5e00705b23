// Whether the interrupt thread has attached the board, for the GUI thread
// (which must not send a board command before) and the signal handler (which
// must touch only a board this program attached): tcddiag's latch, with
// modeReadOnly following its outcome.
#pragma once
#include "devlib/board_attach.h"

// Interrupt thread: false when the GUI had already given up (the board must
// then be left alone).
bool settleBoardAttach(BoardAttach outcome);
// GUI thread: waits up to timeout_ms; a wait that expires settles Absent.
BoardAttach waitBoardAttach(int timeout_ms);
// The outcome so far; a plain atomic read, safe in a signal handler.
BoardAttach boardAttachState();
// Back to Pending (tests).
void resetBoardAttach();
