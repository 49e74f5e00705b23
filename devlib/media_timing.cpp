/*
 * Keeps one atomic factor, so threads can read it while it is being set, and multiplies each bound
 * and sleep by it.
 */
#include "devlib/media_timing.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<double> scale{1.0};
}

void setMediaTimeScale(double s) { scale = s > 0 ? s : 1.0; }
double mediaTimeScale() { return scale.load(); }

uint64_t mediaBoundNs(int ms) { return static_cast<uint64_t>(ms * 1e6 * scale.load()); }

void mediaDelay(int ms) {
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(ms * 1000 * scale.load())));
}
