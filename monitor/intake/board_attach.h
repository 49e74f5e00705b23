// The one-shot latch that tells the GUI thread whether the interrupt thread
// has attached the board. GUI board operations wait for it (bounded) before
// their first command; whichever comes first settles it for good: the
// thread's attach, its failure, or the GUI giving up waiting.
#pragma once

enum class BoardAttach { Pending, Attached, Absent };

// Interrupt thread: settles the latch; false when the GUI had already given
// up (the board must then be left alone).
bool settleBoardAttach(BoardAttach outcome);
// GUI thread: waits up to timeout_ms for the outcome; a wait that expires
// settles the latch as absent. Sets modeReadOnly from the outcome.
BoardAttach waitBoardAttach(int timeout_ms);
// The outcome so far (Pending while the thread is still attaching).
BoardAttach boardAttachState();
// Back to Pending (tests).
void resetBoardAttach();
