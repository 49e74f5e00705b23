/*
 * Holds the trend slots and copies them in and out under one lock, so callers work on their own
 * copies.
 */
#include "monitor/state/trend_slots.h"

TrendIndex TrendIndexList[kNbTrendSlots] = {};
int32_t TrendIndexPos[kNbTrendSlots] = {1, 1, 1, 1};
// Slot colours: blue, red, green, purple.
uint32_t current_color[kNbTrendSlots] = {0x827FFE, 0xFE7F7F, 0x2B7E80, 0xD655FE};
int trend_index = 0;
std::mutex trend_slots_mutex;

TrendIndex trendSlotCopy(int k) {
  std::lock_guard<std::mutex> lock(trend_slots_mutex);
  return TrendIndexList[k];
}

// The mutex is not recursive, so the caller must not already hold it.
void replaceTrendSlots(const TrendIndex (&slots)[kNbTrendSlots]) {
  std::lock_guard<std::mutex> lock(trend_slots_mutex);
  for (int k = 0; k < kNbTrendSlots; ++k) TrendIndexList[k] = slots[k];
}
