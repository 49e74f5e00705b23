// Test helper: the simulated board with a program's own interrupt thread, so
// that board commands are acknowledged, and what the board logged. The
// program names its thread, its attach latch, the call that ends the thread
// and its two channels; the channels are put back at the end.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "devlib/board_attach.h"
#include "devlib/board_pci.h"
#include "devlib/tests/board_fixture.h"
#include "platform/kernel/channel.h"
#include "platform/kernel/interrupt.h"
#include "platform/pci/io.h"
#include "sim/install.h"

namespace testboard {

struct ProgramThread {
  void* (*body)(void*);
  void (*resetAttach)();
  BoardAttach (*waitAttach)(int timeout_ms);
  // Asks the thread to end; the board then joins it.
  void (*stop)();
  int* chid;
  int* chidCommand;
};

class LiveBoard {
 public:
  LiveBoard(const std::filesystem::path& root, const ProgramThread& program)
      : program_(program), savedChannels_(*program.chid, *program.chidCommand) {
    setenv("TCD_ROOT", root.c_str(), 1);
    sim::Scenario s;
    s.answerLatencyUs = 100;
    devices_ = sim::installSimulatedDevices(s);
    program_.resetAttach();
    *program_.chid = ChannelCreate(0);
    *program_.chidCommand = ChannelCreate(0);
    thread_ = std::thread(program_.body, nullptr);
    attached_ = program_.waitAttach(5000) == BoardAttach::Attached;
  }
  ~LiveBoard() {
    // A test that ended the thread itself has joined it already.
    if (thread_.joinable()) {
      program_.stop();
      thread_.join();
    }
    sim::uninstallSimulatedDevices();
    program_.resetAttach();
    *program_.chid = savedChannels_.first;
    *program_.chidCommand = savedChannels_.second;
  }
  LiveBoard(const LiveBoard&) = delete;
  LiveBoard& operator=(const LiveBoard&) = delete;

  bool attached() const { return attached_; }
  // Waits for the end of a thread the test stopped by its own call.
  void join() { thread_.join(); }
  size_t mark() const { return devices_.board->log().entries().size(); }
  // Sound-buffer frames the board received.
  uint64_t soundFrames() const { return devices_.board->soundFrames(); }
  // Command codes of the frames logged from entry `from` on.
  std::vector<uint32_t> framesFrom(size_t from) const {
    std::vector<uint32_t> codes;
    const std::vector<sim::LogEntry> all = devices_.board->log().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].kind == "frame") codes.push_back(all[i].b);
    return codes;
  }
  // The bridge register writes (offset, value) logged from entry `from` on.
  std::vector<std::pair<uint32_t, uint32_t>> registerWritesFrom(size_t from) const {
    return registerWrites(devices_.board->log().entries(), from);
  }
  // The commands from entry `from` on, a command the host sent once more
  // after a late answer (its one retry, on a loaded machine) counted once.
  std::vector<uint32_t> commandsFrom(size_t from) const {
    std::vector<uint32_t> codes;
    for (const sim::LogEntry& e : commandFrames(devices_.board->log().entries(), from)) codes.push_back(e.b);
    return codes;
  }

 private:
  ProgramThread program_;
  std::pair<int, int> savedChannels_;
  sim::Devices devices_;
  std::thread thread_;
  bool attached_ = false;
};

// The board's last accesses when the program ends on a fatal signal: `quiet`
// (the program's exit call) runs while a handler call is in progress, which
// may be starting a DMA transfer. The interrupts must stay on until that call
// ends, and turning them off, to intcsrAtRest, must be the last write.
inline void expectQuietExitAfterAHandlerCall(const LiveBoard& board, void (*quiet)(), uint32_t intcsrAtRest) {
  const size_t from = board.mark();
  auto interruptsOff = [&] {
    for (const auto& w : board.registerWritesFrom(from))
      if (w.first == REG_INTCSR) return true;
    return false;
  };
  // A handler call in progress holds the interrupt lock.
  InterruptDisable();
  std::thread exiting(quiet);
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
  const auto writes = board.registerWritesFrom(from);
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().first, REG_INTCSR);
  EXPECT_EQ(writes.back().second, intcsrAtRest);
}

}  // namespace testboard
