/*
 * Sorts a status byte by bit masks, once for the interrupt handler and once for the thread it
 * wakes, keeping no state between calls.
 */
#include "monitor/intake/board_status.h"

namespace intake {

HandlerStatus classifyHandlerStatus(uint8_t s, bool fftStarted) {
  HandlerStatus h;
  if (isExtendedGroup(s)) {
    h.readExtended = true;
    h.acknowledge = (s & 0xF2) == 0xF2;
    h.columnReady = fftStarted && (s & 0xF8) == 0xF8;
    h.raiseEvent = true;
    return h;
  }
  h.raiseEvent = (s & 0xC0) == 0;
  return h;
}

ThreadStatus classifyThreadStatus(uint8_t s, uint32_t extended, bool commandPending, bool pSoc, bool playback) {
  ThreadStatus t;
  if (!isExtendedGroup(s)) {
    if ((s & 0xC0) != 0) return t;
    t.key = s & 63;
    t.action = (commandPending || pSoc) ? StatusAction::KeyDropped : StatusAction::Key;
    return t;
  }
  // Tested before the (s & 7) == 4 check, which 0xFC would also pass.
  if ((s & 0xFC) == 0xFC) {
    if (playback) t.action = StatusAction::ReplayStep;
    return t;
  }
  if ((s & 7) == 4) {
    // Bits 16 to 23 hold a signed key: 0x00F00000 gives 0xF0, which is -16.
    t.key = int8_t((extended >> 16) & 0xFF);
    t.action = commandPending ? StatusAction::ExtendedKeyDropped : StatusAction::ExtendedKey;
  }
  return t;
}

}  // namespace intake
