/*
 * Keeps one armed deadline for each thread, which the next call to takeTimeout uses up.
 */
#include "platform/kernel/timer_timeout.h"

#include <cerrno>
#include <thread>

namespace {

struct Armed {
  int kinds = 0;
  std::chrono::steady_clock::time_point deadline;
};

// Thread-local, so arming and taking need no lock and cannot touch another thread's wait.
thread_local Armed armed;

}  // namespace

int TimerTimeout(clockid_t, int flags, const struct sigevent*, const uint64_t* ntime, uint64_t* otime) {
  if (otime) *otime = 0;
  if (!ntime) {
    armed.kinds = 0;
    return 0;
  }
  armed.kinds = flags;
  // Measured on the steady clock whatever clock id is passed, so setting the system time does not
  // move the deadline.
  armed.deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(*ntime);
  return 0;
}

namespace platform {

std::optional<std::chrono::steady_clock::time_point> takeTimeout(int kind) {
  if (!(armed.kinds & kind)) {
    // A time-out of another kind is dropped too, so it cannot bound some later call.
    armed.kinds = 0;
    return std::nullopt;
  }
  armed.kinds = 0;
  return armed.deadline;
}

int threadJoin(pthread_t thread, void** result) {
  auto deadline = takeTimeout(_NTO_TIMEOUT_JOIN);
  if (!deadline) return pthread_join(thread, result);
  // Poll the join: the thread is left running when the bound expires.
  for (;;) {
    int rc = pthread_tryjoin_np(thread, result);
    if (rc != EBUSY) return rc;
    // Checked after the join attempt, so a thread that has already ended is joined even with a
    // bound of 0.
    if (std::chrono::steady_clock::now() >= *deadline) return ETIMEDOUT;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace platform
