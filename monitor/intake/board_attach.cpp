/*
 * Puts one process-wide latch, tied to modeReadOnly, behind free functions so that both threads
 * share the same outcome.
 */
#include "monitor/intake/board_attach.h"

#include "monitor/state/gate_globals.h"

namespace {

AttachLatch latch(modeReadOnly);

}  // namespace

bool settleBoardAttach(BoardAttach outcome) { return latch.settle(outcome); }
BoardAttach waitBoardAttach(int timeout_ms) { return latch.wait(timeout_ms); }
BoardAttach boardAttachState() { return latch.state(); }
void resetBoardAttach() { latch.reset(); }
