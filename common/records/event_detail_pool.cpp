/*
 * Hands out slots of a static array through a stack of free indices, with one mutex guarding both
 * the stack and the used flags.
 */
#include "common/records/event_detail_pool.h"

#include <cstring>
#include <mutex>

namespace {

struct Pool {
  EventDetail details[kMaxEvents];
  uint16_t freeList[kMaxEvents];  // indices of free details
  bool used[kMaxEvents];
  int freeCount = kMaxEvents;
  std::mutex lock;
  Pool() {
    for (int i = 0; i < kMaxEvents; ++i) {
      // Filled backwards because the stack is popped from its end: entry 999 holds 0, so detail 0
      // goes out first.
      freeList[i] = uint16_t(kMaxEvents - 1 - i);
      used[i] = false;
    }
  }
};

// Constructed on first use, so callers do not depend on initialisation order.
Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

EventDetail* allocEventDetail() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  if (p.freeCount == 0) return nullptr;
  const int i = p.freeList[--p.freeCount];
  p.used[i] = true;
  // A reused slot still holds its previous event until cleared.
  std::memset(&p.details[i], 0, sizeof(EventDetail));
  return &p.details[i];
}

void freeEventDetail(void* detail) {
  Pool& p = pool();
  const long i = static_cast<EventDetail*>(detail) - p.details;
  if (!detail || i < 0 || i >= kMaxEvents) return;
  std::lock_guard<std::mutex> guard(p.lock);
  if (!p.used[i]) return;  // freed twice: keep the free list sound
  p.used[i] = false;
  p.freeList[p.freeCount++] = uint16_t(i);
}

int eventDetailsInUse() {
  Pool& p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  return kMaxEvents - p.freeCount;
}
