/*
 * Runs both status classifiers over chosen bytes and compares the results field by field. The
 * bytes sit around the mask boundaries: values up to 0x3F are keys, bytes with bit 6 or 7 set
 * outside the 0xF0 group are ignored, and the 0xF0 group splits further by its low bits. The
 * classifiers keep no state, so the rows can stand in any order.
 */
#include "monitor/intake/board_status.h"

#include <gtest/gtest.h>

namespace {

using intake::StatusAction;

// 0xF8 appears with FFT on and off because only columnReady depends on it; the extended read and
// the event stay. 0xF6 acknowledges since 0xF6 & 0xF2 is 0xF2, while 0xF4 lacks bit 1 and doesn't.
TEST(BoardStatus, HandlerTable) {
  struct Case {
    uint8_t s;
    bool fft;
    bool extended, ack, column, event;
  } cases[] = {
      {0x05, true, false, false, false, true},   // key
      {0x3F, false, false, false, false, true},  // key 63
      {0x45, true, false, false, false, false},  // bit 6: no event
      {0x85, true, false, false, false, false},  // bit 7: no event
      {0xF2, true, true, true, false, true},     // acknowledge
      {0xF8, true, true, false, true, true},     // column ready, FFT on
      {0xF8, false, true, false, false, true},   // column ready, FFT off: no DMA
      {0xFC, false, true, false, false, true},   // playback request
      {0xF4, true, true, false, false, true},    // extended key
      {0xF6, true, true, true, false, true},     // 0xF2 bits within an extended key
  };
  for (const Case& c : cases) {
    intake::HandlerStatus h = intake::classifyHandlerStatus(c.s, c.fft);
    // The cast makes a failure print the byte as a hex number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(h.readExtended, c.extended) << std::hex << int(c.s);
    EXPECT_EQ(h.acknowledge, c.ack) << std::hex << int(c.s);
    EXPECT_EQ(h.columnReady, c.column) << std::hex << int(c.s);
    EXPECT_EQ(h.raiseEvent, c.event) << std::hex << int(c.s);
  }
}

// A waiting command drops simple and extended keys alike, while pSoc drops just the simple ones:
// 0xF4 with pSoc set still gives ExtendedKey. Dropped keys keep their number.
TEST(BoardStatus, ThreadTable) {
  struct Case {
    uint8_t s;
    uint32_t extended;
    bool pending, pSoc, playback;
    StatusAction action;
    int key;
  } cases[] = {
      {0x05, 0, false, false, false, StatusAction::Key, 5},
      {0x3F, 0, false, false, false, StatusAction::Key, 63},
      {0x05, 0, true, false, false, StatusAction::KeyDropped, 5},   // a command waits
      {0x05, 0, false, true, false, StatusAction::KeyDropped, 5},   // keys by serial controller
      {0x45, 0, false, false, false, StatusAction::Ignored, 0},
      {0x9A, 0, false, false, false, StatusAction::Ignored, 0},
      {0xF2, 0, false, false, false, StatusAction::Ignored, 0},     // acknowledge
      {0xF8, 0, false, false, false, StatusAction::Ignored, 0},     // column: DMA path
      {0xFC, 0, false, false, true, StatusAction::ReplayStep, 0},
      {0xFC, 0, false, false, false, StatusAction::Ignored, 0},     // no playback running
      {0xF4, 0x00230000, false, false, false, StatusAction::ExtendedKey, 0x23},
      {0xF4, 0x00F00000, false, true, false, StatusAction::ExtendedKey, -16},  // signed byte 2
      {0xF4, 0x00230000, true, false, false, StatusAction::ExtendedKeyDropped, 0x23},
      {0x04, 0x00230000, true, false, false, StatusAction::KeyDropped, 4},     // simple key, never extended
  };
  for (const Case& c : cases) {
    intake::ThreadStatus t = intake::classifyThreadStatus(c.s, c.extended, c.pending, c.pSoc, c.playback);
    EXPECT_EQ(t.action, c.action) << std::hex << int(c.s);
    // Ignored and ReplayStep carry no key, so it is compared for the key actions alone.
    if (c.action != StatusAction::Ignored && c.action != StatusAction::ReplayStep) {
      EXPECT_EQ(t.key, c.key);
    }
  }
}

}  // namespace
