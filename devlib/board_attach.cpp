/*
 * Settles the board's state once under a mutex, so that an attach and an expiring wait cannot both
 * win.
 */
#include "devlib/board_attach.h"

#include <chrono>

bool AttachLatch::settle(BoardAttach outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  const BoardAttach now = state_.load();
  // Repeating the settled outcome returns true; a different one returns false and changes nothing.
  if (now != BoardAttach::Pending) return now == outcome;
  state_ = outcome;
  readOnly_ = outcome == BoardAttach::Attached ? 0 : 1;
  cv_.notify_all();
  return true;
}

BoardAttach AttachLatch::wait(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return state_.load() != BoardAttach::Pending; });
  // Still under the lock, so a later Attached is refused.
  if (state_.load() == BoardAttach::Pending) state_ = BoardAttach::Absent;
  readOnly_ = state_.load() == BoardAttach::Attached ? 0 : 1;
  return state_.load();
}

void AttachLatch::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = BoardAttach::Pending;
}
