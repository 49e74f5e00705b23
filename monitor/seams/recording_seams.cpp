#include "monitor/seams/recording_seams.h"

#include <mutex>

#include "monitor/startup/monitor_threads.h"

void fillTrendArray() {}
void detectAlarmIndex() {}
void stopAcquisition() {}
void launchMsgEndMonitoring(int) {}
void showNbEvent() {}
void saveBufferEvent(TransportEvent*, int) {}
void scrollTrend() {}
int getNumColAff(long) { return 0; }
void scrollTrendEmboleZoom(int) {}

void activateWritingThread() {
  std::lock_guard<std::mutex> lock(mutex_write);
  write_off = 1;
  cond_write.notify_one();
}

// Takes each request under the lock; writing the finished half ring comes
// with the recording work.
void* write_thread(void*) {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_write);
    cond_write.wait(lock, [] { return write_off != 0; });
    write_off = 0;
  }
  return nullptr;
}
