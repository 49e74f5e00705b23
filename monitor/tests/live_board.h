// Test helper: the simulated board with the program's interrupt thread, so
// board commands are acknowledged, and the frames it logged.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "devlib/tests/board_fixture.h"
#include "monitor/intake/board_attach.h"
#include "monitor/acquisition/interrupt_thread.h"
#include "monitor/state/start_globals.h"
#include "platform/kernel/channel.h"
#include "sim/install.h"

namespace monitor_test {

class LiveBoard {
 public:
  explicit LiveBoard(const std::filesystem::path& root) {
    setenv("TCD_ROOT", root.c_str(), 1);
    sim::Scenario s;
    s.answerLatencyUs = 100;
    devices_ = sim::installSimulatedDevices(s);
    resetBoardAttach();
    chid = ChannelCreate(0);
    chid_command = ChannelCreate(0);
    thread_ = std::thread([] { interrupt_thread(nullptr); });
    attached_ = waitBoardAttach(5000) == BoardAttach::Attached;
  }
  ~LiveBoard() {
    stopInterruptThread();
    if (thread_.joinable()) thread_.join();
    sim::uninstallSimulatedDevices();
  }
  bool attached() const { return attached_; }
  size_t mark() const { return devices_.board->log().entries().size(); }
  // Sound-buffer frames the board received.
  uint64_t soundFrames() const { return devices_.board->soundFrames(); }
  // Command codes of the frames logged from entry `from` on.
  std::vector<uint32_t> framesFrom(size_t from) const {
    std::vector<uint32_t> codes;
    std::vector<sim::LogEntry> all = devices_.board->log().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].kind == "frame") codes.push_back(all[i].b);
    return codes;
  }
  // The bridge register writes (offset, value) logged from entry `from` on.
  std::vector<std::pair<uint32_t, uint32_t>> registerWritesFrom(size_t from) const {
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    std::vector<sim::LogEntry> all = devices_.board->log().entries();
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].kind == "reg") writes.emplace_back(all[i].b, all[i].c);
    return writes;
  }
  // The commands from entry `from` on, a command the host sent once more
  // after a late answer (its one retry, on a loaded machine) counted once.
  std::vector<uint32_t> commandsFrom(size_t from) const {
    std::vector<uint32_t> codes;
    for (const sim::LogEntry& e : testboard::commandFrames(devices_.board->log().entries(), from)) codes.push_back(e.b);
    return codes;
  }

 private:
  sim::Devices devices_;
  std::thread thread_;
  bool attached_ = false;
};

}  // namespace monitor_test
