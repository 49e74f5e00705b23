// The one store of event details: a static pool sized for the most events a
// monitoring can hold, so that making an event never allocates and never
// fails while the list and the stock-event queue together stay within
// their bound. Safe to call from the interrupt and GUI threads.
#pragma once
#include "common/records/event_record.h"

constexpr int kMaxEvents = 1000;

// Any detail; 36 bytes, the size of the largest.
union EventDetail {
  EmboleEvent embole;
  IndexEvent index;
  MarkerEvent marker;
  uint32_t words[9];
};
static_assert(sizeof(EventDetail) == 36);

// A zeroed detail, or null when every detail is in use.
EventDetail* allocEventDetail();
// Returns a detail to the pool; null and details not from the pool are ignored.
void freeEventDetail(void* detail);
// Details in use.
int eventDetailsInUse();

inline EventDetail* eventDetail(const EventRecord& e) { return static_cast<EventDetail*>(e.detail); }
