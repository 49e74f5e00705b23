// The board's last accesses when tcdmonitor ends on a fatal signal: a
// handler call in progress (it may be starting a DMA transfer) ends before
// the board's interrupts are turned off, and that write is the last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "devlib/board_pci.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/tests/live_board.h"
#include "platform/kernel/interrupt.h"
#include "platform/pci/io.h"

namespace {

namespace fs = std::filesystem;

TEST(QuietExit, TheInterruptsGoOffOnlyAfterAHandlerCallInProgressAndLast) {
  const fs::path root = fs::temp_directory_path() / ("tcd-quiet-exit-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "home/config");
  {
    monitor_test::LiveBoard board(root);
    ASSERT_TRUE(board.attached());
    const size_t from = board.mark();
    auto interruptsOff = [&] {
      for (const auto& w : board.registerWritesFrom(from))
        if (w.first == REG_INTCSR) return true;
      return false;
    };
    // A handler call in progress holds the interrupt lock.
    InterruptDisable();
    std::thread exiting([] { quietBoardForExit(3000); });
    // While it runs, the interrupts stay on (watched a while: a write
    // there would come at once).
    bool early = false;
    for (int i = 0; i < 100 && !early; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      early = interruptsOff();
    }
    EXPECT_FALSE(early) << "the interrupts went off while a handler call was in progress";
    // The call's last write starts a transfer; then it ends.
    out32(io_config_register_PCI + REG_DMACSR, in32(io_config_register_PCI + REG_DMACSR) | DMACSR1_START);
    InterruptEnable();
    exiting.join();
    const auto writes = board.registerWritesFrom(from);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().first, REG_INTCSR);
    EXPECT_EQ(writes.back().second, INTCSR_PCI_ENABLE);
  }
  unsetenv("TCD_ROOT");
  fs::remove_all(root);
}

}  // namespace
