// The board's last accesses when tcddiag ends on a fatal signal: a handler
// call in progress (it may be starting a DMA transfer) ends before the
// board's interrupts are turned off, and that write is the last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "devlib/tests/live_board.h"
#include "diag/intake/board_attach.h"
#include "diag/intake/interrupt_thread.h"
#include "diag/state/channel_state.h"

namespace {

namespace fs = std::filesystem;

class QuietExit : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tcd-diag-quiet-exit-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/config");
    // tcddiag's thread has no stop of its own but the exit's: a test that
    // failed before the exit stops it there.
    board_ = std::make_unique<testboard::LiveBoard>(
        root_, testboard::ProgramThread{interrupt_thread, resetBoardAttach, waitBoardAttach,
                                        [] { quietBoardForExit(3000); }, &chid, &chid_command});
  }
  void TearDown() override {
    board_.reset();
    unsetenv("TCD_ROOT");
    fs::remove_all(root_);
  }
  fs::path root_;
  std::unique_ptr<testboard::LiveBoard> board_;
};

TEST_F(QuietExit, TheInterruptsGoOffOnlyAfterAHandlerCallInProgressAndLast) {
  ASSERT_TRUE(board_->attached());
  // tcddiag turns every interrupt of the bridge off, its PCI enable too.
  testboard::expectQuietExitAfterAHandlerCall(*board_, [] { quietBoardForExit(3000); }, 0u);
  board_->join();  // the thread ended at the exit's stop
}

}  // namespace
