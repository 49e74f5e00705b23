// A test fixture with the simulated board attached through init_pci_board, a
// minimal interrupt handler (status byte, acknowledge, DMA start and done)
// and an interrupt thread that keeps every DMA column block it receives.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/board_pci.h"
#include "platform/kernel/interrupt.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/pci/io.h"
#include "sim/install.h"

namespace testboard {

inline struct sigevent intEvent;
inline std::atomic<int> intLocal{0};
inline std::atomic<int> intDMA{0};
inline std::atomic<bool> dmaPending{false};
inline std::atomic<bool> fftStarted{false};
inline std::atomic<bool> analogOut{false};
inline std::atomic<uint32_t> analogValue{0x01020304};

inline const struct sigevent* handler(void*, int) {
  const uintptr_t cfg = io_config_register_PCI;
  uint32_t csr = in32(cfg + REG_INTCSR);
  if (csr & INTCSR_LOCAL_ACTIVE) {
    // A done transfer the thread has not taken yet stays flagged: events
    // merge, and the next column's status may come before the thread looks.
    intLocal = 1;
    uint8_t s = in8(io_base_8 + 4);
    status_simple = s;
    if (in32(cfg + REG_INTCSR) & INTCSR_LOCAL_ACTIVE) out32(cfg + REG_INTCSR, INTCSR_PCI_ENABLE);
    if (readBoardAnswer(s)) {
      if (fftStarted && (s & 0xF8) == 0xF8) {
        if (analogOut) {
          out32(io_base_8, analogValue);
          out8(io_base_8 + 4, DOORBELL_ANALOG);
        }
        // The buffer still holds a block the thread has not copied: the
        // thread starts this transfer once it has taken that block.
        if (intDMA)
          dmaPending = true;
        else
          out32(cfg + REG_DMACSR, in32(cfg + REG_DMACSR) | DMACSR1_START);
        // The board holds its next status until the thread has taken this
        // event: a transfer held back must start before another is asked for.
        return &intEvent;
      }
      // The thread does nothing with any other status (an answer, a column
      // not taken): woken for it, it would only hold the board's next status
      // (an answer the host waits for) until it had run.
      return nullptr;
    }
    return (s & 0xC0) ? nullptr : &intEvent;
  }
  if (csr & INTCSR_DMA1_ACTIVE) {
    intDMA = 1;
    out32(cfg + REG_DMACSR, in32(cfg + REG_DMACSR) | DMACSR1_CLEAR_INT);
    return &intEvent;
  }
  return nullptr;
}

class BoardTest : public ::testing::Test {
 protected:
  static constexpr const char* kParentRootVariable = "TCD_TEST_PARENT_ROOT";

  virtual sim::Scenario scenario() {
    sim::Scenario s;
    // Answered at once: a latency is one more timed wake of the board's
    // thread, which a busy machine may delay past the host's 100 ms wait.
    s.answerLatencyUs = 0;
    return s;
  }

  void SetUp() override {
    // A test that starts over calls SetUp again: what the first made goes first.
    if (!root_.empty()) BoardTest::TearDown();
    // A death-test child runs SetUp again and ends inside the test, without
    // TearDown: its root goes inside the root of the test that started it,
    // which removes both.
    const char* parent = std::getenv(kParentRootVariable);
    const std::filesystem::path base = parent ? std::filesystem::path(parent) : std::filesystem::temp_directory_path();
    root_ = base / ("tcd-devlib-" + std::to_string(getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(root_);
    setenv(kParentRootVariable, root_.c_str(), 1);
    setenv("TCD_ROOT", root_.c_str(), 1);
    devices_ = sim::installSimulatedDevices(scenario());
    waitime = 0;
    fftStarted = false;
    analogOut = false;
    intDMA = 0;
    dmaPending = false;
    status_recept_ok = 0;
    if (!devices_.board) return;
    ASSERT_EQ(init_pci_board(), 0);
    SIGEV_INTR_INIT(&intEvent);
    stop_ = false;
    attached_ = false;
    thread_ = std::thread([this] { interruptThread(); });
    // The thread attaches before the enables go on.
    while (!attached_) std::this_thread::sleep_for(std::chrono::microseconds(100));
    out32(io_config_register_PCI + REG_INTCSR, in32(io_config_register_PCI + REG_INTCSR) | INTCSR_ENABLE_ALL);
  }

  void TearDown() override {
    if (thread_.joinable()) {
      stop_ = true;
      thread_.join();
    }
    fftStarted = false;
    sim::uninstallSimulatedDevices();
    waitime = 5;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    root_.clear();
    unsetenv("TCD_ROOT");
    unsetenv(kParentRootVariable);
  }

  void interruptThread() {
    int id = InterruptAttach(int_IRQ, handler, nullptr, 0, _NTO_INTR_FLAGS_TRK_MSK);
    attached_ = true;
    while (!stop_) {
      uint64_t t = 20'000'000;
      TimerTimeout(CLOCK_REALTIME, _NTO_TIMEOUT_INTR, nullptr, &t, nullptr);
      if (InterruptWait(0, nullptr) == -1) continue;
      intLocal = 0;
      if (intDMA) {
        if (fftStarted) {
          std::lock_guard<std::mutex> lock(blocksMutex_);
          blocks_.emplace_back(bufferPCI, bufferPCI + SIZE_BUFFER_DMA);
        }
        // Taking the block and starting a transfer held back meanwhile form
        // one step under the interrupt lock, so no start is lost.
        InterruptDisable();
        intDMA = 0;
        if (dmaPending.exchange(false)) {
          const uintptr_t cfg = io_config_register_PCI;
          out32(cfg + REG_DMACSR, in32(cfg + REG_DMACSR) | DMACSR1_START);
        }
        InterruptEnable();
      }
    }
    InterruptDetach(id);
  }

  std::vector<std::vector<uint8_t>> blocks() {
    std::lock_guard<std::mutex> lock(blocksMutex_);
    return blocks_;
  }

  bool waitForBlocks(size_t n, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (blocks().size() < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  sim::Board& board() { return *devices_.board; }

  static int& counter() {
    static int c = 0;
    return c;
  }

  std::filesystem::path root_;
  sim::Devices devices_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> attached_{false};
  std::mutex blocksMutex_;
  std::vector<std::vector<uint8_t>> blocks_;
};

// The bridge register writes (offset, value) of the board's log from entry `from` on.
inline std::vector<std::pair<uint32_t, uint32_t>> registerWrites(const std::vector<sim::LogEntry>& log,
                                                                 size_t from = 0) {
  std::vector<std::pair<uint32_t, uint32_t>> writes;
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].kind == "reg") writes.emplace_back(log[i].b, log[i].c);
  return writes;
}

// The command frames of the board's log from entry `from` on. On a loaded
// machine an answer can come after the host's wait has run out; the host then
// sends the command once more (its one retry), right after the first. Such a
// repeat counts as one command; any other repeat stays.
inline std::vector<sim::LogEntry> commandFrames(const std::vector<sim::LogEntry>& log, size_t from = 0) {
  std::vector<sim::LogEntry> out;
  bool retried = false;  // the last frame kept was repeated once already
  for (size_t i = from; i < log.size(); ++i) {
    const sim::LogEntry& e = log[i];
    if (e.kind != "frame") continue;
    if (!out.empty() && !retried && out.back().a == e.a && out.back().b == e.b && out.back().c == e.c) {
      retried = true;
      continue;
    }
    out.push_back(e);
    retried = false;
  }
  return out;
}

}  // namespace testboard
