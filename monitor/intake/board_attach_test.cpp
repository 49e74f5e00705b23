/*
 * Checks the latch with the outcome settled before, during and after the wait, and modeReadOnly at
 * 0 for an attached board and 1 for an absent one.
 */
#include "monitor/intake/board_attach.h"

#include <gtest/gtest.h>

#include <thread>

#include "monitor/state/gate_globals.h"

namespace {

class BoardAttachLatch : public ::testing::Test {
 protected:
  // The latch outlives a test, so its outcome has to be cleared between them.
  void SetUp() override { resetBoardAttach(); }
  void TearDown() override { resetBoardAttach(); }
};

TEST_F(BoardAttachLatch, AttachBeforeTheWait) {
  EXPECT_TRUE(settleBoardAttach(BoardAttach::Attached));
  EXPECT_EQ(waitBoardAttach(10), BoardAttach::Attached);
  EXPECT_EQ(modeReadOnly, 0);
}

TEST_F(BoardAttachLatch, AttachDuringTheWait) {
  std::thread t([] {
    // The delay lets the wait normally begin first; either order gives Attached.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    settleBoardAttach(BoardAttach::Attached);
  });
  EXPECT_EQ(waitBoardAttach(5000), BoardAttach::Attached);
  t.join();
}

TEST_F(BoardAttachLatch, NoBoard) {
  settleBoardAttach(BoardAttach::Absent);
  EXPECT_EQ(waitBoardAttach(10), BoardAttach::Absent);
  EXPECT_EQ(modeReadOnly, 1);
}

TEST_F(BoardAttachLatch, ExpiredWaitMeansAbsentAndALateAttachIsRefused) {
  // Cleared so that the 1 checked below must come from the expired wait.
  modeReadOnly = 0;
  EXPECT_EQ(waitBoardAttach(10), BoardAttach::Absent);  // thread never started
  EXPECT_EQ(modeReadOnly, 1);
  EXPECT_FALSE(settleBoardAttach(BoardAttach::Attached));
  EXPECT_EQ(boardAttachState(), BoardAttach::Absent);
  EXPECT_EQ(modeReadOnly, 1);
}

}  // namespace
