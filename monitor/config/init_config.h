// The gate set-up of a newly chosen configuration: back to its defaults.
#pragma once
#include <cstdint>

#include "common/records/trend_index.h"

// Default colours of the four trend slots (blue, red, green, purple).
extern const uint32_t trend_color[kNbTrendSlots];

// Active gate 0, trend slots emptied with their default colours, the
// configuration's default gate records shown and programmed, emboli
// detection and alarms off, trends and events cleared (initParamTrend).
void initConfig();
