// Threads with explicit priorities, I/O privilege and delays. Priorities are
// asked for with the real-time policy and silently dropped when the system
// refuses them: nothing may depend on them for correctness.
#pragma once
#include <pthread.h>

constexpr int _NTO_TCTL_IO = 14;

// I/O privilege and the other thread controls: accepted, nothing to do here.
int ThreadCtl(int cmd, void* data);
// Sleeps ms milliseconds; returns 0.
unsigned delay(unsigned ms);

namespace platform {

// Starts fn(arg) at the given priority (1-63, round-robin real-time policy when
// allowed, the default policy otherwise). Returns 0 or the pthread error.
int createThread(pthread_t* thread, int priority, void* (*fn)(void*), void* arg);
// Raises the calling thread to the FIFO real-time policy at priority when
// allowed; otherwise leaves it as it is.
void setThreadPriority(int priority);

}  // namespace platform
