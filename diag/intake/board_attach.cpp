/*
 * A latch shared by two threads: the first outcome other than Pending, whether passed in or set by
 * an expired wait, stands until a reset. Writers hold latch_mutex, and modeReadOnly is written
 * under it too, while boardAttachState reads the atomic without locking.
 */
#include "diag/intake/board_attach.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "diag/state/diag_globals.h"

namespace {

std::mutex latch_mutex;
std::condition_variable latch_cv;
std::atomic<BoardAttach> latch_state{BoardAttach::Pending};

}  // namespace

bool settleBoardAttach(BoardAttach outcome) {
  std::lock_guard<std::mutex> lock(latch_mutex);
  const BoardAttach now = latch_state.load();
  // A late Attached after an expired wait gets false here, since Absent already stands; repeating
  // the standing outcome gets true.
  if (now != BoardAttach::Pending) return now == outcome;
  latch_state = outcome;
  modeReadOnly = outcome == BoardAttach::Attached ? 0 : 1;
  latch_cv.notify_all();
  return true;
}

BoardAttach waitBoardAttach(int timeout_ms) {
  std::unique_lock<std::mutex> lock(latch_mutex);
  latch_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                    [] { return latch_state.load() != BoardAttach::Pending; });
  if (latch_state.load() == BoardAttach::Pending) latch_state = BoardAttach::Absent;
  modeReadOnly = latch_state.load() == BoardAttach::Attached ? 0 : 1;
  return latch_state.load();
}

BoardAttach boardAttachState() { return latch_state.load(); }

void resetBoardAttach() {
  std::lock_guard<std::mutex> lock(latch_mutex);
  latch_state = BoardAttach::Pending;
}
