// The four trend slots of the monitoring and the colour stack that the
// index panes choose them by.
#pragma once
#include <cstdint>
#include <mutex>

#include "common/records/trend_index.h"

extern TrendIndex TrendIndexList[kNbTrendSlots];
// Flow direction each slot takes (1 forward, -1 reverse); 1 at start.
extern int32_t TrendIndexPos[kNbTrendSlots];
// Free colours as a stack: entry trend_index is the next slot's colour.
extern uint32_t current_color[kNbTrendSlots];
// Indices in trends (0..4).
extern int trend_index;

// The GUI rebuilds the slots while the interrupt thread reads them once a
// second for the trends and the alarms: both go through this lock, so a
// reader never sees half a slot.
extern std::mutex trend_slots_mutex;
// Slot k as it stands, read under the lock.
TrendIndex trendSlotCopy(int k);
// Replaces the four slots at once, under the lock.
void replaceTrendSlots(const TrendIndex (&slots)[kNbTrendSlots]);
