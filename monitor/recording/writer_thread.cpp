#include "monitor/recording/writer_thread.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/monitor_threads.h"
#include "monitor/state/rings.h"

namespace {

// Pending half numbers, oldest first, guarded by mutex_write; write_off is
// their count. A fixed queue: nothing is allocated while recording. A
// recording finishes one half every 30 s, so a full queue means the disk has
// stalled for minutes and those halves are overwritten anyway.
constexpr int kQueueSize = 32;
int pending[kQueueSize];
int head = 0;
bool writer_busy = false;     // a write runs (writer thread or writeHalfRingNow)
std::atomic<bool> writer_running{false};  // the writer thread serves requests
bool writer_stop = false;
int last_requested = -1;  // highest half asked for in this recording
// Halves 0 .. halves_done - 1 have been dealt with (written, or failed).
std::atomic<int> halves_done{0};

constexpr auto kIdleWait = std::chrono::seconds(120);

int popLocked() {
  const int n = pending[head];
  head = (head + 1) % kQueueSize;
  --write_off;
  return n;
}

void queueLocked(int n) {
  if (write_off >= kQueueSize) {
    std::printf("writer queue full: half ring %d not written\n", n);
    return;
  }
  pending[(head + write_off) % kQueueSize] = n;
  ++write_off;
  if (n > last_requested) last_requested = n;
  cond_write.notify_all();
}

// Half n is on disk, or its write failed: either way it no longer holds
// the ring back.
void markDone(int n) {
  int seen = halves_done.load();
  while (seen < n + 1 && !halves_done.compare_exchange_weak(seen, n + 1)) {
  }
}

// Writes half n unless it is already on disk (a stop at the half boundary
// wrote it), then counts it dealt with.
int serve(int n) {
  const int r = n >= nb_buffer_file ? saveBufferInFile(n) : 1;
  markDone(n);
  return r;
}

// Writes the oldest pending half with mutex_write released, so that the
// pulses may ask for more meanwhile; the lock is held again on return.
void serveNextLocked(std::unique_lock<std::mutex>& lock) {
  const int n = popLocked();
  writer_busy = true;
  lock.unlock();
  serve(n);
  lock.lock();
  writer_busy = false;
  cond_write.notify_all();
}

// The last half the columns counted so far have filled (-1: none yet).
int lastFinishedHalf() { return int(nb_col_env / kHalfRing) - 1; }

}  // namespace

void activateWritingThread(int n) {
  if (n < 0) return;
  std::lock_guard<std::mutex> lock(mutex_write);
  queueLocked(n);
}

void activateWritingThread() {
  // A pulse handled late (the board ran ahead of the window thread) must not
  // skip the half before: every finished half is asked for once.
  const int finished = lastFinishedHalf();
  std::lock_guard<std::mutex> lock(mutex_write);
  for (int n = last_requested + 1; n <= finished; ++n) queueLocked(n);
}

void* write_thread(void*) {
  std::unique_lock<std::mutex> lock(mutex_write);
  writer_running = true;
  for (;;) {
    cond_write.wait(lock, [] { return writer_stop || (write_off > 0 && !writer_busy); });
    if (writer_stop) break;
    serveNextLocked(lock);
  }
  // The stop is taken here, not cleared at the start: a stop asked before
  // the thread ran must still end it, or its join would wait for ever.
  writer_stop = false;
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
    while (write_off > 0 && !writer_busy) serveNextLocked(lock);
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
    if (n > last_requested) last_requested = n;
  }
  const int r = serve(n);
  std::lock_guard<std::mutex> lock(mutex_write);
  writer_busy = false;
  cond_write.notify_all();
  return r;
}

int writeFinishedHalvesNow() {
  const int finished = lastFinishedHalf();
  int first;
  {
    std::lock_guard<std::mutex> lock(mutex_write);
    first = last_requested + 1;
  }
  int result = 1;
  for (int n = first; n <= finished; ++n)
    if (writeHalfRingNow(n) != 1) result = -1;
  return result;
}

int writeRemainingHalvesNow() {
  // A write still pending or running finishes first: the last half is never
  // written by two writers at once.
  waitWriterIdle();
  // The pulse of a half finished just before the stop may still be on its
  // way (at the length limit it always is): that half is written here.
  int result = writeFinishedHalvesNow();
  const int last = int((num_last_colonne + nb_col_env - kRingLength) / kHalfRing);
  if (last == nb_buffer_file && writeHalfRingNow(last) != 1) result = -1;
  return result;
}

void dropWriterRequests() {
  std::lock_guard<std::mutex> lock(mutex_write);
  head = 0;
  write_off = 0;
  last_requested = -1;
  halves_done = 0;
}

bool ringHasRoomForNextColumn() {
  if (!writer_running || fftStarted.load() != 1) return true;
  if (std::atomic_ref<int>(flag_monitoring).load(std::memory_order_relaxed) != 1) return true;
  // The writer checks its half against nb_col_env once written, so the
  // column that would make it 6000 (n + 2) waits as well.
  return nb_col_env.load() + 1 < long(kHalfRing) * (halves_done.load() + 2);
}
