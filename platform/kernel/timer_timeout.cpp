#include "platform/kernel/timer_timeout.h"

#include <cerrno>

namespace {

struct Armed {
  int kinds = 0;
  std::chrono::steady_clock::time_point deadline;
};

thread_local Armed armed;

}  // namespace

int TimerTimeout(clockid_t, int flags, const struct sigevent*, const uint64_t* ntime, uint64_t* otime) {
  if (otime) *otime = 0;
  if (!ntime) {
    armed.kinds = 0;
    return 0;
  }
  armed.kinds = flags;
  armed.deadline = std::chrono::steady_clock::now() + std::chrono::nanoseconds(*ntime);
  return 0;
}

namespace platform {

std::optional<std::chrono::steady_clock::time_point> takeTimeout(int kind) {
  if (!(armed.kinds & kind)) {
    armed.kinds = 0;
    return std::nullopt;
  }
  armed.kinds = 0;
  return armed.deadline;
}

int threadJoin(pthread_t thread, void** result) {
  auto deadline = takeTimeout(_NTO_TIMEOUT_JOIN);
  if (!deadline) return pthread_join(thread, result);
  auto left = *deadline - std::chrono::steady_clock::now();
  if (left < std::chrono::nanoseconds(0)) left = std::chrono::nanoseconds(0);
  timespec abs{};
  clock_gettime(CLOCK_REALTIME, &abs);
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() + abs.tv_nsec;
  abs.tv_sec += static_cast<time_t>(ns / 1000000000);
  abs.tv_nsec = static_cast<long>(ns % 1000000000);
  return pthread_timedjoin_np(thread, result, &abs);
}

}  // namespace platform
