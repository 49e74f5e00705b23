/*
 * Entries go to the optional file first and then into a bounded queue, both under one mutex, so
 * file and memory keep the same order. Each addition wakes the threads in waitFor, which search
 * the queue again.
 */
#include "sim/board_log.h"

#include <algorithm>
#include <unistd.h>
#include <cstdlib>

namespace sim {

BoardLog::BoardLog(std::string source) : source_(std::move(source)) {
  const char* path = std::getenv("TCD_BOARD_LOG");
  if (path && *path) {
    file_ = std::fopen(path, "a");
    if (!file_) std::fprintf(stderr, "board log %s cannot be opened for appending\n", path);
  }
}

BoardLog::~BoardLog() {
  if (file_) std::fclose(file_);
}

void BoardLog::add(LogEntry e) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (file_) {
      std::fprintf(file_, "%s %d %.6f %s %x %x %x %x %s\n", source_.c_str(), static_cast<int>(getpid()),
                   static_cast<double>(e.timeNs) / 1e9, e.kind.c_str(), e.a, e.b, e.c, e.d, e.text.c_str());
      // Flushed per entry, so the lines written so far survive a crash of the process.
      std::fflush(file_);
    }
    // Moved only after printing, which still reads the strings.
    entries_.push_back(std::move(e));
    if (entries_.size() > kKept) entries_.pop_front();
  }
  cv_.notify_all();
}

std::vector<LogEntry> BoardLog::entries() const {
  std::lock_guard<std::mutex> lock(m_);
  return {entries_.begin(), entries_.end()};
}

size_t BoardLog::count(const std::string& kind) const {
  std::lock_guard<std::mutex> lock(m_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const LogEntry& e) { return e.kind == kind; }));
}

bool BoardLog::waitFor(const std::function<bool(const LogEntry&)>& pred, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(m_);
  // pred runs with the mutex held, so it must not call back into this log.
  return cv_.wait_for(lock, timeout, [&] { return std::any_of(entries_.begin(), entries_.end(), pred); });
}

void BoardLog::clear() {
  std::lock_guard<std::mutex> lock(m_);
  // Lines already in the file stay.
  entries_.clear();
}

}  // namespace sim
