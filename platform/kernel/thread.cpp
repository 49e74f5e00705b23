/*
 * Starts threads at a requested real-time priority, falling back to default attributes if that
 * fails, and supplies the sleep and control calls that go with them.
 */
#include "platform/kernel/thread.h"

#include <algorithm>
#include <sched.h>
#include <chrono>
#include <thread>

int ThreadCtl(int, void*) { return 0; }

unsigned delay(unsigned ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return 0;
}

namespace platform {

namespace {
int clampPriority(int policy, int priority) {
  // On Linux the real-time range is 1 to 99, so 0 becomes 1 and 120 becomes 99.
  return std::clamp(priority, sched_get_priority_min(policy), sched_get_priority_max(policy));
}
}  // namespace

int createThread(pthread_t* thread, int priority, void* (*fn)(void*), void* arg) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Without this the new thread would inherit its creator's scheduling and the policy and priority
  // set below would be ignored.
  pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
  pthread_attr_setschedpolicy(&attr, SCHED_RR);
  sched_param param{};
  param.sched_priority = clampPriority(SCHED_RR, priority);
  pthread_attr_setschedparam(&attr, &param);
  int rc = pthread_create(thread, &attr, fn, arg);
  pthread_attr_destroy(&attr);
  if (rc == 0) return 0;
  // Not allowed to use the real-time policy: run at the default one.
  return pthread_create(thread, nullptr, fn, arg);
}

void setThreadPriority(int priority) {
  sched_param param{};
  param.sched_priority = clampPriority(SCHED_FIFO, priority);
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

}  // namespace platform
