// Trend arrays that the archive stores and restores (see README.md in this
// folder); the trend work defines them for real and removes them here.
#pragma once
#include <cstdint>

extern float tab_trend[4][21600];
extern uint32_t tab_embole[21600];
extern int trend_speed;
