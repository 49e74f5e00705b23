// The simulated Doppler board behind the PCI layer: a PCI bridge (vendor
// 0x10B5, device 0x5406) whose register file is reached through BAR0 (memory)
// and BAR1 (I/O), the board's command and status port (BAR2) and its answer
// FIFO (BAR3). Commands change the board's state and are answered after a
// latency; while running it signals a column every 5 ms and transfers the
// column block by DMA when the host starts channel 1.
//
// Time is the board's own clock (ns). In real-time mode it follows the wall
// clock; in fast mode it jumps to the next event as soon as the host has
// dealt with the previous one; in step mode columns, playback requests and
// scheduled keys come only on step() (answers still come by themselves).
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/pci/device_model.h"
#include "sim/board_log.h"
#include "sim/board_state.h"
#include "sim/scenario.h"
#include "sim/signal_generator.h"

namespace sim {

class Board : public platform::PciDeviceModel {
 public:
  static constexpr uint16_t kVendor = 0x10B5;
  static constexpr uint16_t kDevice = 0x5406;
  static constexpr int kIrq = 11;

  explicit Board(const Scenario& scenario);
  ~Board() override;
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  // The device model.
  platform::PciIdentity identity() const override;
  uint32_t read(int bar, uint32_t offset, int width) override;
  void write(int bar, uint32_t offset, uint32_t value, int width) override;
  bool interruptAsserted() override;

  // For tests and tools.
  BoardLog& log() { return log_; }
  RunMode mode() const;
  void setMode(RunMode mode);
  // Step mode: lets n more columns, playback requests or keys come.
  void step(int n = 1);
  // step(1) n times, each time waiting until the host has dealt with it.
  bool stepAndWait(int n, std::chrono::milliseconds timeout);
  // True once no status waits, no DMA runs and the host's interrupt thread
  // (if any) waits again; false after the time-out.
  bool waitIdle(std::chrono::milliseconds timeout);
  CommandState commandState() const;
  int64_t columnsProduced() const;
  // Statuses dropped because the host left too many waiting (the board's
  // queue was full), and of them the column statuses.
  int64_t overruns() const;
  int64_t columnsDropped() const;
  uint32_t analogWord() const;
  uint64_t analogWords() const;
  uint64_t soundFrames() const;
  std::vector<uint16_t> lastSoundFrame() const;
  void addAnswerFault(const AnswerFault& fault);
  void addBlockFault(const BlockFault& fault);
  void clearFaults();
  void setAnswerLatencyUs(int us);
  // A front-keyboard key now: simple code 0-63, or an extended key code.
  void pressKey(int code, bool extended);
  const SignalGenerator& signal() const { return gen_; }
  uint64_t boardTimeNs() const;
  // Fast and step modes: the host's own readiness for the next column (and
  // any other event that waits for the host), asked besides its interrupt
  // thread waiting again. Real time gives the host's slower threads room;
  // a board running ahead of it must wait for them. Called with the board's
  // lock held: it must not call the board. Empty: no pacing.
  void setHostPacer(std::function<bool()> ready);

 private:
  enum class Action { None, Present, DmaDone, Fire, HostKey };
  using Clock = std::chrono::steady_clock;

  uint64_t nowLocked() const;
  void logLocked(const char* kind, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0,
                 std::string text = {});
  // Register handlers.
  uint32_t readBridge(uint32_t offset, int width);
  void writeBridge(int bar, uint32_t offset, uint32_t value, int width);
  void writeDmaCsr1(uint8_t value);
  uint8_t readStatusByte();
  void doorbell(uint8_t value);
  void commandDoorbell();
  void soundFrame(uint8_t n, uint8_t checksum);
  void analogDoorbell();
  // Commands (board_commands.cpp).
  const AnswerFault* takeFault(uint8_t code);
  uint8_t execute(uint8_t target, uint8_t code, uint8_t arg, uint16_t& size);
  void startColumns();
  void resetCommandState();
  // Statuses and events.
  void queueStatus(Status s);
  void schedule(Event e);
  void fire(std::multimap<uint64_t, Event>::iterator it);
  void columnTick(uint64_t time);
  void present();
  // The first scenario key that waits for the host: whether it may come now,
  // else when to look again.
  bool hostKeyDue(Clock::time_point now, Clock::time_point& wakeAt);
  void fireHostKey();
  void keyCameLocked();
  void completeDma();
  // The clock thread (board_clock.cpp).
  void clockLoop();
  Action decide(Clock::time_point now, Clock::time_point& wakeAt, std::multimap<uint64_t, Event>::iterator& which);
  bool gateOpen(Clock::time_point now, std::optional<Clock::time_point>& since, Clock::duration cap);
  bool hostIdleLocked();
  void kick();

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::atomic<bool> kicked_{false};
  BoardState st_;
  Scenario sc_;
  SignalGenerator gen_;
  BoardLog log_;
  RunMode mode_;
  Clock::time_point wall0_;
  std::optional<Clock::time_point> presentWait_, dmaWait_;
  std::function<bool()> pacer_;
  size_t presentIndex_ = 0;  // the status present() takes
  bool stopping_ = false;
  std::thread clock_;
};

}  // namespace sim
