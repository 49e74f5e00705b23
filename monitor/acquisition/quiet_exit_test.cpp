// The board's last accesses when tcdmonitor ends on a fatal signal: a
// handler call in progress (it may be starting a DMA transfer) ends before
// the board's interrupts are turned off, and that write is the last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "devlib/board_pci.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/tests/live_board.h"

namespace {

namespace fs = std::filesystem;

TEST(QuietExit, TheInterruptsGoOffOnlyAfterAHandlerCallInProgressAndLast) {
  const fs::path root = fs::temp_directory_path() / ("tcd-quiet-exit-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "home/config");
  {
    monitor_test::LiveBoard board(root);
    ASSERT_TRUE(board.attached());
    // tcdmonitor leaves the PCI enable on.
    testboard::expectQuietExitAfterAHandlerCall(board, [] { quietBoardForExit(3000); }, INTCSR_PCI_ENABLE);
  }
  unsetenv("TCD_ROOT");
  fs::remove_all(root);
}

}  // namespace
