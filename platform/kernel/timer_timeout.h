// One-shot kernel time-outs: TimerTimeout arms a bound on the calling thread's
// next blocking call of the given kind (an interrupt wait, a thread join); the
// call consumes it whether it expires or not.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <optional>
#include <pthread.h>

constexpr int _NTO_TIMEOUT_JOIN = 0x01;
constexpr int _NTO_TIMEOUT_INTR = 0x02;
constexpr int _NTO_TIMEOUT_SEND = 0x04;
constexpr int _NTO_TIMEOUT_RECEIVE = 0x08;
constexpr int _NTO_TIMEOUT_REPLY = 0x10;
constexpr int _NTO_TIMEOUT_CONDVAR = 0x20;

// ntime: nanoseconds from now; nullptr cancels an armed time-out. otime, when
// given, receives 0. Returns 0.
int TimerTimeout(clockid_t id, int flags, const struct sigevent* notify, const uint64_t* ntime,
                 uint64_t* otime);

namespace platform {

// Takes the calling thread's armed time-out when it covers the given kind.
std::optional<std::chrono::steady_clock::time_point> takeTimeout(int kind);

// pthread_join bounded by a TimerTimeout(_NTO_TIMEOUT_JOIN) armed just before:
// 0, ETIMEDOUT when the bound expired (the thread is left running), or the
// error of the join.
int threadJoin(pthread_t thread, void** result);

}  // namespace platform
