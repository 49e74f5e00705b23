// Columns arriving by DMA, through the attach, the handler's DMA start and
// the interrupt thread, in step mode and in real time.
#include <gtest/gtest.h>

#include "devlib/tests/board_fixture.h"

namespace {

using testboard::BoardTest;

uint16_t word(const std::vector<uint8_t>& b, size_t off) { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }

// Checks the block's layout; returns the records' tags in order.
std::vector<uint16_t> recordsOf(const std::vector<uint8_t>& b) {
  std::vector<uint16_t> tags;
  uint16_t total = word(b, 2);
  EXPECT_LE(total, 2020);
  size_t off = 4;
  while (off < total) {
    uint16_t tag = word(b, off), size = word(b, off + 2);
    tags.push_back(tag);
    switch (tag & 0xFF00) {
      case 0x1000: EXPECT_EQ(size, 16); break;
      case 0x2000:
      case 0x2100: EXPECT_EQ(size, 256); break;
      case 0x3000: EXPECT_EQ(size, 32); break;
      case 0x4000:
        EXPECT_LT(size, 512);
        EXPECT_EQ(size % 4, 0);
        break;
      default: ADD_FAILURE() << "tag " << std::hex << tag;
    }
    off += 4 + size;
  }
  EXPECT_EQ(off, total);
  return tags;
}

void configureTwoUnits() {
  ASSERT_EQ(configSonde(0, 3, 1, 0), 0);
  ASSERT_EQ(configSonde(1, 3, 1, 0), 0);
  ASSERT_EQ(setNbPorte(0, 2), 0);
  ASSERT_EQ(setNbPorte(1, 2), 0);
  ASSERT_EQ(setModeM(0, 1), 0);
  ASSERT_EQ(setRecordSoundTrack(1), 0);
  ASSERT_EQ(setResolution(7), 0);
}

class StepBoardTest : public BoardTest {
  sim::Scenario scenario() override {
    sim::Scenario s = BoardTest::scenario();
    s.mode = sim::RunMode::Step;
    return s;
  }
};

TEST_F(StepBoardTest, OneColumnPerStep) {
  configureTwoUnits();
  testboard::fftStarted = true;
  ASSERT_EQ(startDoppler(), 0);
  ASSERT_TRUE(board().waitIdle(std::chrono::seconds(1)));
  EXPECT_EQ(blocks().size(), 0u);  // nothing before a step
  ASSERT_TRUE(board().stepAndWait(10, std::chrono::seconds(5)));
  auto got = blocks();
  ASSERT_EQ(got.size(), 10u);
  const std::vector<uint16_t> expected = {0x1000, 0x2000, 0x2100, 0x3000, 0x4000, 0x2001, 0x2101, 0x4001};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(word(got[i], 0), i);  // the board numbers its columns
    EXPECT_EQ(recordsOf(got[i]), expected);
  }
  // The same column again is the same signal.
  EXPECT_EQ(board().columnsProduced(), 10);
}

TEST_F(StepBoardTest, MalformedBlocksOnRequest) {
  ASSERT_EQ(configSonde(0, 3, 1, 0), 0);
  ASSERT_EQ(setModeM(0, 1), 0);
  board().addBlockFault({sim::BlockFaultKind::Total2049, 1, 1});
  board().addBlockFault({sim::BlockFaultKind::Spectrum255, 2, 1});
  board().addBlockFault({sim::BlockFaultKind::ModeM31, 3, 1});
  board().addBlockFault({sim::BlockFaultKind::Sound511, 4, 1});
  board().addBlockFault({sim::BlockFaultKind::Sound512, 5, 1});
  testboard::fftStarted = true;
  ASSERT_EQ(startDoppler(), 0);
  ASSERT_TRUE(board().stepAndWait(6, std::chrono::seconds(5)));
  auto got = blocks();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(word(got[1], 2), 2049);
  EXPECT_EQ(word(got[2], 4 + 20 + 2), 255);          // first spectrum record's size
  EXPECT_EQ(word(got[3], 4 + 20 + 260 + 2), 31);     // M-mode record's size
  EXPECT_EQ(word(got[4], 4 + 20 + 260 + 36 + 2), 511);
  EXPECT_EQ(word(got[5], 4 + 20 + 260 + 36 + 2), 512);
}

// A free-running board: a few hundred 5 ms columns in real time, none lost,
// all well formed.
TEST_F(BoardTest, RealTimeColumnsArriveEveryFiveMilliseconds) {
  configureTwoUnits();
  testboard::fftStarted = true;
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(startDoppler(), 0);
  // Generous bound: a loaded machine slows the 5 ms clock, it must not fail the test.
  ASSERT_TRUE(waitForBlocks(300, std::chrono::seconds(30)));
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  testboard::fftStarted = false;
  stopDoppler();
  EXPECT_GT(seconds, 1.4);  // 300 columns at 5 ms
  auto got = blocks();
  // A host thread held off for longer than the board's status queue lasts
  // (a busy machine) makes the board drop columns, and it says so; a column
  // lost on the host's side, or one taken twice, is a fault.
  const bool overrun = board().log().count("overrun") > 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (overrun && i > 0)
      ASSERT_GT(word(got[i], 0), word(got[i - 1], 0)) << "column repeated";
    else
      ASSERT_EQ(word(got[i], 0), i) << "column lost or repeated";
    recordsOf(got[i]);
  }
}

}  // namespace
