#include "monitor/intake/board_attach.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "monitor/state/gate_globals.h"

namespace {

std::mutex latch_mutex;
std::condition_variable latch_cv;
BoardAttach latch_state = BoardAttach::Pending;

}  // namespace

bool settleBoardAttach(BoardAttach outcome) {
  std::lock_guard<std::mutex> lock(latch_mutex);
  if (latch_state != BoardAttach::Pending) return latch_state == outcome;
  latch_state = outcome;
  modeReadOnly = outcome == BoardAttach::Attached ? 0 : 1;
  latch_cv.notify_all();
  return true;
}

BoardAttach waitBoardAttach(int timeout_ms) {
  std::unique_lock<std::mutex> lock(latch_mutex);
  latch_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                    [] { return latch_state != BoardAttach::Pending; });
  if (latch_state == BoardAttach::Pending) latch_state = BoardAttach::Absent;
  modeReadOnly = latch_state == BoardAttach::Attached ? 0 : 1;
  return latch_state;
}

BoardAttach boardAttachState() {
  std::lock_guard<std::mutex> lock(latch_mutex);
  return latch_state;
}

void resetBoardAttach() {
  std::lock_guard<std::mutex> lock(latch_mutex);
  latch_state = BoardAttach::Pending;
}
