// The simulated keyboard micro-controller: it reads the command bytes that
// the programs write to "/dev/ser1" or "/dev/ser2". Each port name is a
// symbolic link in the device root to the slave side of a pseudo-terminal
// whose master side this controller reads. Every byte is logged with its time
// and port; the buzzer and loudspeaker state follow the bytes.
//
// One controller serves a device root: a process that finds the links served
// by another live process (a program started by tcdhome) leaves them alone.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/board_log.h"

namespace sim {

struct KeyboardByte {
  uint64_t timeNs;  // since the controller started
  std::string port;  // "ser1" or "ser2"
  uint8_t value;
};

struct KeyboardState {
  bool alarm = false;
  int volume = -1;  // loudspeaker level 0-16; -1 never set
  int resets = 0;
  int autoDetects = 0;
  int unknown = 0;
};

class KeyboardController {
 public:
  KeyboardController();
  ~KeyboardController();
  KeyboardController(const KeyboardController&) = delete;
  KeyboardController& operator=(const KeyboardController&) = delete;

  // False when another live process serves the device root's ports.
  bool serving() const { return serving_; }
  std::vector<KeyboardByte> bytes() const;
  KeyboardState state() const;
  // Waits until at least n bytes arrived; false after the time-out.
  bool waitForBytes(size_t n, std::chrono::milliseconds timeout) const;
  BoardLog& log() { return log_; }

 private:
  struct Port {
    std::string name;
    int master = -1;
    int slave = -1;  // kept open so the master never sees a hang-up
    std::string link;
  };
  bool openPort(Port& p);
  void readLoop();
  void take(const std::string& port, uint8_t b);

  bool serving_ = false;
  std::vector<Port> ports_;
  int wakePipe_[2] = {-1, -1};
  std::chrono::steady_clock::time_point t0_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::vector<KeyboardByte> bytes_;
  KeyboardState state_;
  BoardLog log_;
  std::thread reader_;
};

}  // namespace sim
