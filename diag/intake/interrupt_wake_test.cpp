// One wake of tcddiag's acquisition thread: what the handler left pending
// (a status, a DMA completion, or both when a status came before the thread
// woke for a column) is taken, each column once.
#include <gtest/gtest.h>

#include "devlib/board_channel.h"
#include "diag/intake/interrupt_thread.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

namespace {

class InterruptWake : public ::testing::Test {
 protected:
  void SetUp() override {
    savedColumn_ = num_colonne;
    savedStarted_ = fftStarted.load();
    savedStatus_ = status_simple.load();
    num_colonne = 0;
    fftStarted = 1;
    int_local = 0;
    intDMA = 0;
  }
  void TearDown() override {
    num_colonne = savedColumn_;
    fftStarted = savedStarted_;
    status_simple = savedStatus_;
    int_local = 0;
    intDMA = 0;
  }
  int savedColumn_ = 0, savedStarted_ = 0;
  uint8_t savedStatus_ = 0;
};

TEST_F(InterruptWake, EachPendingColumnIsTakenOnceStatusOrNot) {
  struct Case {
    const char* what;
    int status, dma, started;
    bool taken;
  } cases[] = {
      {"a column alone", 0, 1, 1, true},
      {"a status and a column in one wake", 1, 1, 1, true},
      {"a status alone", 1, 0, 1, false},
      {"a column with the acquisition stopped", 0, 1, 0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    num_colonne = 0;
    fftStarted = k.started;
    status_simple = 0x45;  // a board state: nothing for the thread to do
    int_local = k.status;
    intDMA = k.dma;
    EXPECT_EQ(takeInterruptWake(0), k.taken);
    EXPECT_EQ(num_colonne, k.taken ? 1 : 0);
    EXPECT_EQ(int_local.load(), 0);
    EXPECT_EQ(intDMA.load(), 0);
    // A wake with nothing new takes no column again.
    EXPECT_FALSE(takeInterruptWake(num_colonne));
    EXPECT_EQ(num_colonne, k.taken ? 1 : 0);
  }
}

}  // namespace
