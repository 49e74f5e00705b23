#include "monitor/recording/writer_thread.h"

#include <chrono>
#include <cstdio>

#include "monitor/intake/intake_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/startup/monitor_threads.h"

namespace {

// Pending half numbers, oldest first, guarded by mutex_write; write_off is
// their count. A fixed queue: nothing is allocated while recording. A
// recording finishes one half every 30 s, so a full queue means the disk has
// stalled for minutes and those halves are overwritten anyway.
constexpr int kQueueSize = 32;
int pending[kQueueSize];
int head = 0;
bool writer_busy = false;     // a write runs (writer thread or writeHalfRingNow)
bool writer_running = false;  // the writer thread serves requests
bool writer_stop = false;

constexpr auto kIdleWait = std::chrono::seconds(120);

int popLocked() {
  const int n = pending[head];
  head = (head + 1) % kQueueSize;
  --write_off;
  return n;
}

}  // namespace

void activateWritingThread(int n) {
  if (n < 0) return;
  std::lock_guard<std::mutex> lock(mutex_write);
  if (write_off >= kQueueSize) {
    std::printf("writer queue full: half ring %d not written\n", n);
    return;
  }
  pending[(head + write_off) % kQueueSize] = n;
  ++write_off;
  cond_write.notify_all();
}

void activateWritingThread() { activateWritingThread(int(nb_col_env / kHalfRing) - 1); }

void* write_thread(void*) {
  std::unique_lock<std::mutex> lock(mutex_write);
  writer_running = true;
  writer_stop = false;
  for (;;) {
    cond_write.wait(lock, [] { return writer_stop || (write_off > 0 && !writer_busy); });
    if (writer_stop) break;
    const int n = popLocked();
    writer_busy = true;
    lock.unlock();
    // A half already written (a stop at the half boundary wrote it) is not
    // written twice.
    if (n >= nb_buffer_file) saveBufferInFile(n);
    lock.lock();
    writer_busy = false;
    cond_write.notify_all();
  }
  writer_running = false;
  cond_write.notify_all();
  return nullptr;
}

void stopWritingThread() {
  std::lock_guard<std::mutex> lock(mutex_write);
  writer_stop = true;
  cond_write.notify_all();
}

bool waitWriterIdle() {
  std::unique_lock<std::mutex> lock(mutex_write);
  if (!writer_running) {
    // No writer thread: serve what is pending here, in order.
    cond_write.wait_for(lock, kIdleWait, [] { return !writer_busy; });
    while (write_off > 0 && !writer_busy) {
      const int n = popLocked();
      writer_busy = true;
      lock.unlock();
      if (n >= nb_buffer_file) saveBufferInFile(n);
      lock.lock();
      writer_busy = false;
      cond_write.notify_all();
    }
  }
  const bool idle = cond_write.wait_for(lock, kIdleWait, [] { return write_off == 0 && !writer_busy; });
  if (!idle) std::printf("writer still busy after %lld s\n", (long long)kIdleWait.count());
  return idle;
}

int writeHalfRingNow(int n) {
  {
    std::unique_lock<std::mutex> lock(mutex_write);
    cond_write.wait_for(lock, kIdleWait, [] { return !writer_busy; });
    writer_busy = true;
  }
  const int r = n >= nb_buffer_file ? saveBufferInFile(n) : 1;
  std::lock_guard<std::mutex> lock(mutex_write);
  writer_busy = false;
  cond_write.notify_all();
  return r;
}

void dropWriterRequests() {
  std::lock_guard<std::mutex> lock(mutex_write);
  head = 0;
  write_off = 0;
}
