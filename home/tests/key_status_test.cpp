/*
 * Checks how a board status byte, the extended word and the pending flag become a key code, with
 * -1 for no key.
 */
#include <gtest/gtest.h>

#include "home/board_interrupts.h"

namespace {

// Status 0xF4 takes the code from bits 16 to 23 of etendu: 0x00270004 gives 0x27.
TEST(KeyStatus, StatusBytesThatCarryAKey) {
  struct Case {
    uint8_t status;
    uint32_t etendu;
    bool pending;
    int code;
  } cases[] = {
      {0x2A, 0, false, 0x2A},         {0x34, 0, false, 0x34},          {0x00, 0, false, 0x00},
      {0x6A, 0, false, -1},           // bit 0x40: no key
      {0x2A, 0, true, -1},            // a command waits for its answer
      {0xF4, 0x00AB0000, false, 0xAB}, {0xF4, 0x00270004, false, 0x27},
      {0xF4, 0x00AB0000, true, -1},   {0xF5, 0x00AB0000, false, -1},  {0xF2, 0x00AB0000, false, -1},
      {0xF8, 0x00AB0000, false, -1},  {0x80, 0, false, -1},            {0xC0, 0, false, -1},
  };
  for (auto& c : cases)
    EXPECT_EQ(keyCodeOfStatus(c.status, c.etendu, c.pending), c.code)
        << std::hex << int(c.status) << " " << c.etendu << " pending " << c.pending;
}

}  // namespace
