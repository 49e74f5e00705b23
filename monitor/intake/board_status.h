// The board's status byte: what the interrupt handler does with it and what
// the interrupt thread makes of it afterwards. Pure functions so the whole
// table can be checked without a board.
#pragma once
#include <cstdint>

namespace intake {

// 0xF0 group: the status carries an extended word.
inline bool isExtendedGroup(uint8_t s) { return (s & 0xF0) == 0xF0; }

struct HandlerStatus {
  bool readExtended = false;  // read the discarded 16-bit word and status_etendu
  bool acknowledge = false;   // a board command was received: status_recept_ok
  bool columnReady = false;   // output the envelope values and start DMA channel 1
  bool raiseEvent = false;    // wake the interrupt thread
};

// Handler side, for a status read on a local interrupt.
HandlerStatus classifyHandlerStatus(uint8_t s, bool fftStarted);

enum class StatusAction : uint8_t {
  Ignored,     // acknowledge, column ready, or a byte with bit 7 or 6 set
  Key,         // front-panel key `key`
  KeyDropped,  // a key while a board command waits (or keys come by the serial controller)
  ExtendedKey,         // extended key `key` (printed)
  ExtendedKeyDropped,  // extended key printed but dropped: a command waits
  ReplayStep,          // next stored column of a playback
};

struct ThreadStatus {
  StatusAction action = StatusAction::Ignored;
  int key = 0;
};

// Thread side: the pending status `s`, the extended word, whether a board
// command waits for its acknowledge, whether keys come through the keyboard
// micro-controller (flag_pSoc) and whether a playback runs.
ThreadStatus classifyThreadStatus(uint8_t s, uint32_t extended, bool commandPending, bool pSoc, bool playback);

}  // namespace intake
