// The board's last accesses when tcddiag ends on a fatal signal: a handler
// call in progress (it may be starting a DMA transfer) ends before the
// board's interrupts are turned off, and that write is the last.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devlib/board_pci.h"
#include "diag/intake/board_attach.h"
#include "diag/intake/interrupt_thread.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/pci/io.h"
#include "sim/install.h"

namespace {

namespace fs = std::filesystem;

class QuietExit : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tcd-diag-quiet-exit-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "home/config");
    setenv("TCD_ROOT", root_.c_str(), 1);
    saved_ = {chid, chid_command};
    sim::Scenario s;
    s.answerLatencyUs = 100;
    devices_ = sim::installSimulatedDevices(s);
    resetBoardAttach();
    chid = ChannelCreate(0);
    chid_command = ChannelCreate(0);
    thread_ = std::thread([] { interrupt_thread(nullptr); });
  }
  void TearDown() override {
    // The thread ends at the exit's stop; a test that failed before it stops it here.
    if (thread_.joinable()) {
      quietBoardForExit(3000);
      thread_.join();
    }
    sim::uninstallSimulatedDevices();
    resetBoardAttach();
    std::tie(chid, chid_command) = saved_;
    unsetenv("TCD_ROOT");
    fs::remove_all(root_);
  }
  // The bridge register writes (offset, value) logged from entry `from` on.
  std::vector<std::pair<uint32_t, uint32_t>> registerWritesFrom(size_t from) const {
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    const std::vector<sim::LogEntry> all = devices_.board->log().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].kind == "reg") writes.emplace_back(all[i].b, all[i].c);
    return writes;
  }
  fs::path root_;
  std::pair<int, int> saved_;
  sim::Devices devices_;
  std::thread thread_;
};

TEST_F(QuietExit, TheInterruptsGoOffOnlyAfterAHandlerCallInProgressAndLast) {
  ASSERT_EQ(waitBoardAttach(5000), BoardAttach::Attached);
  const size_t from = devices_.board->log().entries().size();
  auto interruptsOff = [&] {
    for (const auto& w : registerWritesFrom(from))
      if (w.first == REG_INTCSR) return true;
    return false;
  };
  // A handler call in progress holds the interrupt lock.
  InterruptDisable();
  std::thread exiting([] { quietBoardForExit(3000); });
  // While it runs, the interrupts stay on (watched a while: a write there
  // would come at once).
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
  thread_.join();  // the thread ended at the exit's stop
  const auto writes = registerWritesFrom(from);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().first, REG_INTCSR);
  EXPECT_EQ(writes.back().second, 0u);
}

}  // namespace
