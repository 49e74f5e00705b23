// The simulated board's log: one time-stamped entry per frame, doorbell,
// register write, analog word, sound frame, answer, column and fault. Kept in
// memory for tests (the newest entries, bounded) and appended as text lines
// to the file named by TCD_BOARD_LOG when it is set.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct LogEntry {
  uint64_t timeNs = 0;  // board time
  std::string kind;     // "frame", "doorbell", "reg", "analog", "sound", "answer", "status", "column", "dma", ...
  uint32_t a = 0, b = 0, c = 0, d = 0;  // kind-specific fields (see sim/README.md)
  std::string text;
};

class BoardLog {
 public:
  explicit BoardLog(std::string source);  // "board" or "keyboard": first word of file lines
  ~BoardLog();
  void add(LogEntry e);
  std::vector<LogEntry> entries() const;
  size_t count(const std::string& kind) const;
  // Waits until some entry satisfies pred (entries added from now on and the
  // ones kept); false after the time-out.
  bool waitFor(const std::function<bool(const LogEntry&)>& pred, std::chrono::milliseconds timeout) const;
  void clear();

 private:
  static constexpr size_t kKept = 200000;
  std::string source_;
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  std::deque<LogEntry> entries_;
  FILE* file_ = nullptr;
};

}  // namespace sim
