// The four trend slots of the monitoring and the colour stack that the
// index panes choose them by.
#pragma once
#include <cstdint>

#include "common/records/trend_index.h"

extern TrendIndex TrendIndexList[kNbTrendSlots];
// Flow direction each slot takes (1 forward, -1 reverse); 1 at start.
extern int32_t TrendIndexPos[kNbTrendSlots];
// Free colours as a stack: entry trend_index is the next slot's colour.
extern uint32_t current_color[kNbTrendSlots];
// Indices in trends (0..4).
extern int trend_index;
