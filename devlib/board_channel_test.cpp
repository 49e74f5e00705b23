/*
 * Checks the command channel at two levels. The BoardFrame tests cover the pure functions that
 * build frames, map targets and split answers; the BoardTest ones send real commands to the
 * fixture's simulated board and read back its state and log. The last test runs commands against a
 * busy interrupt handler to show that frames stay whole.
 */
#include "devlib/board_channel.h"

#include <gtest/gtest.h>

#include "devlib/tests/board_fixture.h"

namespace {

using testboard::BoardTest;

TEST(BoardFrame, FrameBytesAndChecksum) {
  // The expected words read from the top byte down as sum, argument, code, target: 0x10 + 0x22 +
  // 0x96 = 0xC8 gives 0xC8962210.
  struct Case {
    uint8_t target, code, arg;
    uint32_t frame;
  } cases[] = {
      {0xFF, 25, 3, 0x1B0319FF},   // sum wraps: 0xFF + 25 + 3 = 0x11B
      {0xFF, 17, 0, 0x100011FF},
      {0x00, 32, 8, 0x28082000},
      {0x10, 34, 150, 0xC8962210},  // unit 1
      {0x11, 50, 7, 0x4A073211},    // channel 3
      {0x01, 49, 1, 0x33013101},    // channel 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(buildCommandFrame(c.target, c.code, c.arg), c.frame) << int(c.code);
}

TEST(BoardFrame, TargetsOfUnitsAndChannels) {
  EXPECT_EQ(getCodeKavirex(0), 0x00);
  EXPECT_EQ(getCodeKavirex(1), 0x10);
  // Channels outside 1 to 3 fall back to target 0.
  int channels[][2] = {{0, 0x00}, {1, 0x01}, {2, 0x10}, {3, 0x11}, {4, 0x00}, {-1, 0x00}};
  for (auto& c : channels) EXPECT_EQ(getCodeDP(c[0]), c[1]) << c[0];
}

TEST(BoardFrame, AnswerWordSplits) {
  BoardAnswer a{};
  EXPECT_EQ(readStatus(&a, 0x7F220206), 0x7F);
  EXPECT_EQ(a.size, 0x0206);
  EXPECT_EQ(a.echo, 0x22);
  EXPECT_EQ(a.result, 0x7F);
  // Echo 0xFF matches no command code, which is how callers recognise a timeout.
  readStatus(&a, BOARD_ANSWER_TIMEOUT);
  EXPECT_EQ(a.echo, 0xFF);
  EXPECT_EQ(a.result, 0);
}

TEST_F(BoardTest, CommandIsLatchedAndAnswered) {
  uint32_t word = sendRecupStatus(0x10, CMD_WINDOW, 0x123);  // only the low byte goes
  BoardAnswer a{};
  readStatus(&a, word);
  EXPECT_EQ(a.echo, CMD_WINDOW);
  EXPECT_EQ(a.result, 0);
  // 0x123 is cut to 0x23; the sum logged below is 0x10 + 0x23 + 0x23 = 0x56.
  EXPECT_EQ(board().commandState().units[1].window, 0x23);
  EXPECT_TRUE(board().log().waitFor(
      [](const sim::LogEntry& e) { return e.kind == "frame" && e.a == 0x10 && e.b == CMD_WINDOW && e.c == 0x23 && e.d == 0x56; },
      std::chrono::milliseconds(100)));
}

TEST_F(BoardTest, SoundBufferFrameCarriesItsSamples) {
  // The count passed is 3 but 2 * 3 = 6 words are sent, so the array must hold six.
  uint16_t samples[6] = {1, 2, 3, 0xFFFF, 0x8000, 7};
  sendBufferSound(3, samples);
  ASSERT_TRUE(board().log().waitFor([](const sim::LogEntry& e) { return e.kind == "sound"; }, std::chrono::seconds(1)));
  EXPECT_EQ(board().lastSoundFrame(), std::vector<uint16_t>(samples, samples + 6));
  EXPECT_EQ(board().log().count("bad-checksum"), 0u);
  EXPECT_EQ(board().log().count("answer"), 0u);  // no answer to a sound frame
}

// The board takes the oldest port word for each doorbell. Frames and the
// handler's analog words interleave freely here (columns at full speed, the
// handler writing its analog word at each one), yet every frame must reach
// the board intact.
TEST_F(BoardTest, AnalogWordsNeverSplitAFrameFromItsDoorbell) {
  configSonde(0, 3, 1, 0);
  testboard::analogOut = true;
  testboard::fftStarted = true;
  board().setMode(sim::RunMode::Fast);
  startDoppler();
  // Columns must already be flowing, or the frames below would meet no analog words to interleave
  // with.
  ASSERT_TRUE(waitForBlocks(20, std::chrono::seconds(5)));
  constexpr int kFrames = 300;
  // The argument wraps after 255, so 300 frames carry 0 to 255 and then 0 to 43.
  for (int i = 0; i < kFrames; ++i) sendRecupStatus(0x00, CMD_GAIN_MODE_M, static_cast<uint8_t>(i));
  testboard::fftStarted = false;
  auto log = board().log().entries();
  int frames = 0;
  for (const auto& e : log) frames += e.kind == "frame" && e.b == CMD_GAIN_MODE_M;
  // sendRecupStatus does not resend, so the count must match exactly: fewer means lost frames.
  EXPECT_EQ(frames, kFrames);
  EXPECT_EQ(board().log().count("bad-checksum"), 0u);
  EXPECT_EQ(board().log().count("frame-missing"), 0u);
  EXPECT_EQ(board().log().count("analog-missing"), 0u);
  // Guards against a hollow pass: analog words must really have been written during the run.
  EXPECT_GT(board().analogWords(), 20u);
  EXPECT_EQ(board().analogWord(), testboard::analogValue.load());
}

}  // namespace
