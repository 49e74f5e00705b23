/*
 * Runs the latch through an attach before, during and after the wait, a reported absence and a
 * reset, checking the read-only flag along with the outcome.
 */
#include "devlib/board_attach.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class BoardAttachLatch : public ::testing::Test {
 protected:
  std::atomic<int> readOnly{0};
  AttachLatch latch{readOnly};
};

TEST_F(BoardAttachLatch, AttachBeforeTheWait) {
  // Starts at the opposite value, so the 0 below must come from the latch.
  readOnly = 1;
  EXPECT_TRUE(latch.settle(BoardAttach::Attached));
  EXPECT_EQ(latch.wait(10), BoardAttach::Attached);
  EXPECT_EQ(readOnly, 0);
}

TEST_F(BoardAttachLatch, AttachDuringTheWait) {
  std::thread t([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    latch.settle(BoardAttach::Attached);
  });
  // The limit is far above the 20 ms delay; the notification ends the wait early.
  EXPECT_EQ(latch.wait(5000), BoardAttach::Attached);
  t.join();
}

TEST_F(BoardAttachLatch, NoBoard) {
  latch.settle(BoardAttach::Absent);
  EXPECT_EQ(latch.wait(10), BoardAttach::Absent);
  EXPECT_EQ(readOnly, 1);
}

TEST_F(BoardAttachLatch, ExpiredWaitMeansAbsentAndALateAttachIsRefused) {
  // Starts at 0 so that the 1 below proves the expired wait set it.
  readOnly = 0;
  EXPECT_EQ(latch.wait(10), BoardAttach::Absent);  // thread never started
  EXPECT_EQ(readOnly, 1);
  EXPECT_FALSE(latch.settle(BoardAttach::Attached));
  EXPECT_EQ(latch.state(), BoardAttach::Absent);
  EXPECT_EQ(readOnly, 1);
}

TEST_F(BoardAttachLatch, ResetStartsAgainFromPending) {
  latch.settle(BoardAttach::Absent);
  latch.reset();
  EXPECT_EQ(latch.state(), BoardAttach::Pending);
  // Without the reset this would return false, as Absent was already settled.
  EXPECT_TRUE(latch.settle(BoardAttach::Attached));
  EXPECT_EQ(readOnly, 0);
}

}  // namespace
