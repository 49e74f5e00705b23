#include "devlib/timed_access.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "devlib/media_drivers.h"
#include "devlib/removable_media.h"
#include "devlib/media_timing.h"
#include "platform/kernel/timer_timeout.h"
#include "platform/media/media_hang.h"

int retAccess = 0;
int retInitDevice = 0;
int ret_errno = 0;

namespace {

std::atomic<int> workersAlive{0};

// One bounded access: what the worker works on and what it found.
struct AccessJob {
  std::atomic<int> owners{2};
  std::string path;
  MediaDevice device;
  int result = -1;
  int err = 0;
};

void release(AccessJob* job) {
  if (--job->owners == 0) delete job;
}

void* finish(AccessJob* job, int result) {
  job->err = errno;
  job->result = result;
  release(job);
  --workersAlive;
  return nullptr;
}

void* accessNet(void* arg) {
  auto* job = static_cast<AccessJob*>(arg);
  return finish(job, platform::mediaAccess(job->path, F_OK));
}

void* accessUSB(void* arg) {
  auto* job = static_cast<AccessJob*>(arg);
  return finish(job, init_device(&job->device));
}

// Runs the worker and joins it under the bound. True when it was joined;
// false when it could not start or is still running at the bound (then it
// is left to end on its own).
bool runBounded(void* (*worker)(void*), AccessJob* job, int bound_ms, bool* timed_out) {
  *timed_out = false;
  pthread_t thread;
  ++workersAlive;
  if (int rc = pthread_create(&thread, nullptr, worker, job); rc != 0) {
    --workersAlive;
    job->owners = 1;
    job->result = -1;
    job->err = rc;
    return true;
  }
  const uint64_t ns = mediaBoundNs(bound_ms);
  TimerTimeout(CLOCK_MONOTONIC, _NTO_TIMEOUT_JOIN, nullptr, &ns, nullptr);
  const int rc = platform::threadJoin(thread, nullptr);
  if (rc == 0) return true;
  pthread_detach(thread);
  *timed_out = rc == ETIMEDOUT;
  return false;
}

// A joined worker's result goes to its global, its errno to ret_errno and
// back into errno.
int takeResult(AccessJob* job, int* global) {
  *global = job->result;
  ret_errno = job->err;
  release(job);
  errno = ret_errno;
  return *global;
}

}  // namespace

int acessTimeOut(const char* path) {
  auto* job = new AccessJob;
  job->path = path ? path : "";
  bool timed_out = false;
  if (!runBounded(accessNet, job, 5000, &timed_out)) {
    release(job);
    if (!timed_out) return -1;
    std::printf("Error Timeout access %s\n", path);
    return -2;
  }
  return takeResult(job, &retAccess);
}

int initDeviceTimeOut(MediaDevice* record) {
  if (std::strcmp(record->reference, "---") == 0) return testAccessDeviceCDFolder(record);
  auto* job = new AccessJob;
  job->device = *record;
  bool timed_out = false;
  if (!runBounded(accessUSB, job, 10000, &timed_out)) {
    release(job);
    if (!timed_out) return -1;
    std::puts("Error Timeout access USB Key");
    kill_driver_usb();
    return -1;
  }
  *record = job->device;
  return takeResult(job, &retInitDevice);
}

int mediaWorkersAlive() { return workersAlive.load(); }
