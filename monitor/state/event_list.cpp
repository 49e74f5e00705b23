/*
 * Hands out event records from a fixed array, with a parallel table of used flags, and keeps the
 * list as pointers into it. storeLock covers the slots and their flags, not tab_event or its
 * counters.
 */
#include "monitor/state/event_list.h"

#include <mutex>

#include "common/records/event_detail_pool.h"

EventRecord* tab_event[kMaxEvents];
int nb_event = 0;
int num_current_event = 0;

namespace {

EventRecord store[kMaxEvents];
bool used[kMaxEvents];
std::mutex storeLock;

}  // namespace

EventRecord* createNewEvent() {
  std::lock_guard<std::mutex> guard(storeLock);
  for (int i = 0; i < kMaxEvents; ++i)
    if (!used[i]) {
      used[i] = true;
      // A released slot is reused, so its old contents are wiped here.
      store[i] = EventRecord{};
      return &store[i];
    }
  return nullptr;
}

void deleteEvent(EventRecord* e) {
  if (!e) return;
  // The detail goes first, while the slot is still marked used and cannot be handed out again.
  freeEventDetail(e->detail);
  e->detail = nullptr;
  std::lock_guard<std::mutex> guard(storeLock);
  const long i = e - store;
  if (i >= 0 && i < kMaxEvents) used[i] = false;
}

void clearEventList() {
  for (EventRecord*& e : tab_event) {
    deleteEvent(e);
    e = nullptr;
  }
  nb_event = 0;
  num_current_event = 0;
}

bool eventListHoldsEmboli() {
  for (const EventRecord* e : tab_event)
    if (e && (e->type == EVENT_ARTEFACT || e->type == EVENT_EMBOLE)) return true;
  return false;
}

void dropEmboliFromList() {
  int kept = 0;
  for (int i = 0; i < kMaxEvents; ++i) {
    EventRecord* e = tab_event[i];
    // Emptied before the write below, since kept never exceeds i: A, embolus, B becomes A, B,
    // null.
    tab_event[i] = nullptr;
    if (!e) continue;
    if (e->type == EVENT_ARTEFACT || e->type == EVENT_EMBOLE) deleteEvent(e);
    else tab_event[kept++] = e;
  }
  nb_event = kept;
  num_current_event = 0;
}
