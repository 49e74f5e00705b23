// The board at register level, as a host reaches it through the PCI layer,
// without the device library.
#include "sim/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/pci/io.h"
#include "platform/pci/pci.h"
#include "sim/install.h"

namespace {

class BoardRegisters : public ::testing::Test {
 protected:
  void install(sim::Scenario s) {
    board_ = sim::installSimulatedDevices(s).board;
    pci_dev_info info;
    std::memset(&info, 0, sizeof info);
    info.VendorId = 0x10B5;
    info.DeviceId = 0x5406;
    void* h = pci_attach_device(nullptr, PCI_SEARCH_VENDEV, 0, &info);
    ASSERT_NE(h, nullptr);
    cfg_ = PCI_IO_ADDR(info.CpuBaseAddress[1]);
    port_ = PCI_IO_ADDR(info.CpuBaseAddress[2]);
    fifo_ = PCI_IO_ADDR(info.CpuBaseAddress[3]);
  }
  void TearDown() override {
    board_.reset();
    sim::uninstallSimulatedDevices();
  }
  void command(uint8_t target, uint8_t code, uint8_t arg, int sumError = 0) {
    uint8_t sum = static_cast<uint8_t>(target + code + arg + sumError);
    out32(port_, target | code << 8 | arg << 16 | static_cast<uint32_t>(sum) << 24);
    out8(port_ + 4, 0xF0);
  }
  bool localActive() { return in32(cfg_ + 0x68) & (1u << 15); }
  bool waitLocal(int ms = 1000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!localActive())
      if (std::chrono::steady_clock::now() > deadline) return false;
    return true;
  }

  std::shared_ptr<sim::Board> board_;
  uintptr_t cfg_ = 0, port_ = 0, fifo_ = 0;
};

TEST_F(BoardRegisters, StatusesComeOneAtATimeEachReleasedByItsRead) {
  install({});
  board_->pressKey(5, false);
  board_->pressKey(0x21, true);
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 5);  // the read releases it; the next one follows on the board's clock
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 0xF4);
  EXPECT_EQ(in16(fifo_), 0xF4F4);
  EXPECT_EQ(in32(fifo_), 0x210000u);  // extended key code in byte 2
  EXPECT_EQ(in8(port_ + 4), sim::kNoStatus);
  EXPECT_EQ(in32(fifo_), 0u);  // an empty FIFO reads 0
}

TEST_F(BoardRegisters, AnswerWordsFollowTheAcknowledgeStatus) {
  install({});
  command(0xFF, 22, 0);
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 0xF2);
  EXPECT_EQ(in16(fifo_), 0xF2F2);
  uint32_t answer = in32(fifo_);
  EXPECT_EQ(answer, 0x01160206u);  // result 1, echo 22, firmware version
  // A bad checksum is logged and not answered.
  command(0x00, 35, 9, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(localActive());
  EXPECT_EQ(board_->log().count("bad-checksum"), 1u);
  EXPECT_EQ(board_->commandState().units[0].window, 0);
  // An unknown code is answered with result 0xFF.
  command(0xFF, 99, 0);
  ASSERT_TRUE(waitLocal());
  in8(port_ + 4);
  in16(fifo_);
  EXPECT_EQ(in32(fifo_), 0xFF630000u);
}

// The analog-output doorbell takes the oldest word of the port: an analog
// word written between a frame and its doorbell takes the frame's place.
TEST_F(BoardRegisters, AnalogWordBetweenFrameAndDoorbellLosesTheCommand) {
  install({});
  uint32_t frame = 0xFFu | 23u << 8 | 4u << 16 | static_cast<uint32_t>((0xFF + 23 + 4) & 0xFF) << 24;
  out32(port_, frame);
  out32(port_, 0x01020304);  // the handler's analog word
  out8(port_ + 4, 0xF1);
  out8(port_ + 4, 0xF0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(board_->analogWord(), frame);
  EXPECT_EQ(board_->log().count("bad-checksum"), 1u);
  EXPECT_EQ(board_->commandState().volume, 0);
  EXPECT_FALSE(localActive());
}

TEST_F(BoardRegisters, ColumnsInFastModeAndFromTheNthStart) {
  sim::Scenario s;
  s.mode = sim::RunMode::Fast;
  s.columnsFromStart = 2;
  install(s);
  command(0x00, 32, 3);
  command(0xFF, 17, 0);  // first start: the board stays silent
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 0xF2);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(board_->columnsProduced(), 0);
  EXPECT_EQ(board_->log().count("fault"), 1u);
  // Answers: drain the FIFO as a handler would.
  while (in32(fifo_) != 0) {
  }
  command(0xFF, 17, 0);
  int columns = 0;
  for (int i = 0; i < 50 && waitLocal(); ++i) {
    uint8_t s8 = in8(port_ + 4);
    in16(fifo_);
    uint32_t w = in32(fifo_);
    if (s8 == 0xF8) {
      ++columns;
      EXPECT_EQ(w, 4u + 20 + 260);  // total size of the block
    }
  }
  EXPECT_GE(columns, 48);
  EXPECT_EQ(board_->log().count("overrun"), 0u);  // fast mode waits for each read
}

// A key that waits for the host comes only after a frame of the code it
// waits for, then the quiet; the next such key the quiet after it.
TEST_F(BoardRegisters, AKeyWaitingForAFrameComesAfterItAndTheQuiet) {
  sim::Scenario s;
  s.keys = {{.code = 7, .afterCode = 22, .quietMs = 30},
            {.code = 9, .quietMs = 30}};  // waits for the quiet after key 7 only
  install(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(localActive()) << "the key came before the frame it waits for";
  command(0xFF, 23, 4);  // another code: still no key
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 0xF2);
  in16(fifo_);
  in32(fifo_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(localActive()) << "a frame of another code let the key come";
  command(0xFF, 22, 0);
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 0xF2);
  in16(fifo_);
  in32(fifo_);
  ASSERT_TRUE(waitLocal(5000));
  EXPECT_EQ(in8(port_ + 4), 7);
  ASSERT_TRUE(waitLocal(5000));
  EXPECT_EQ(in8(port_ + 4), 9);
  // In the log: the frame, at least the quiet later the key, and the
  // second key at least the quiet after the first.
  std::vector<uint64_t> frame22, keys;
  for (const auto& e : board_->log().entries()) {
    if (e.kind == "frame" && e.b == 22) frame22.push_back(e.timeNs);
    if (e.kind == "key") keys.push_back(e.timeNs);
  }
  ASSERT_EQ(frame22.size(), 1u);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_GE(keys[0], frame22[0] + 30000000);
  EXPECT_GE(keys[1], keys[0] + 30000000);
}

// A host lagging behind leaves the status queue full; a key that waits for
// the host waits for room rather than being lost with the overrun.
TEST_F(BoardRegisters, AKeyWaitingForTheHostIsNotLostToAFullStatusQueue) {
  sim::Scenario s;
  s.keys = {{.code = 7, .afterCode = 22, .quietMs = 1}};
  install(s);
  // The queue full behind the status presented.
  board_->pressKey(5, false);
  ASSERT_TRUE(waitLocal());
  for (int i = 0; i < 40; ++i) board_->pressKey(5, false);
  ASSERT_GT(board_->overruns(), 0);
  command(0xFF, 22, 0);  // its answer is lost too; the frame counts
  ASSERT_TRUE(board_->log().waitFor([](const sim::LogEntry& e) { return e.kind == "frame"; },
                                    std::chrono::milliseconds(5000)));
  // Room only well after the key is due (a shorter wait could only let a
  // fault pass unseen).
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::vector<int> read;
  while (waitLocal(2000)) read.push_back(in8(port_ + 4));
  EXPECT_EQ(std::count(read.begin(), read.end(), 7), 1) << read.size() << " statuses read";
}

TEST_F(BoardRegisters, StepModeKeysAndPlaybackRequests) {
  sim::Scenario s;
  s.mode = sim::RunMode::Step;
  s.keys.push_back({10, 7, false});
  install(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(localActive());  // scheduled keys wait for a step
  board_->step();
  ASSERT_TRUE(waitLocal());
  EXPECT_EQ(in8(port_ + 4), 7);
  command(0xFF, 26, 60);
  ASSERT_TRUE(waitLocal());  // answers need no step
  EXPECT_EQ(in8(port_ + 4), 0xF2);
  in16(fifo_);
  in32(fifo_);
  command(0xFF, 24, 1);
  ASSERT_TRUE(waitLocal());
  in8(port_ + 4);
  in16(fifo_);
  in32(fifo_);
  board_->step(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(waitLocal());
    EXPECT_EQ(in8(port_ + 4), 0xFC);
    EXPECT_EQ(in16(fifo_), 0xFCFC);
    EXPECT_EQ(in32(fifo_), 60u);  // the sound buffer size asked for
  }
  // A sound-buffer frame: header, 2n samples, doorbell; no answer.
  out32(port_, 0xFFu | 25u << 8 | 2u << 16 | static_cast<uint32_t>((0xFF + 25 + 2) & 0xFF) << 24);
  for (uint16_t v : {11, 22, 33, 44}) out16(port_, v);
  out8(port_ + 4, 0xF0);
  EXPECT_EQ(board_->lastSoundFrame(), (std::vector<uint16_t>{11, 22, 33, 44}));
  EXPECT_EQ(board_->soundFrames(), 1u);
}

}  // namespace
