// The hand-over between the interrupt thread and the writer thread: a
// request flag under its mutex and the condition the writer waits on.
#pragma once
#include <condition_variable>
#include <mutex>

extern std::mutex mutex_write;
extern std::condition_variable cond_write;
extern int write_off;  // 1: a finished half ring waits to be written
