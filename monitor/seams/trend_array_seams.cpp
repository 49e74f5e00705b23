/*
 * Storage for the trend arrays, zeroed at start-up; trend_speed starts at 1.
 */
#include "monitor/seams/trend_array_seams.h"

float tab_trend[4][21600] = {};
uint32_t tab_embole[21600] = {};
int trend_speed = 1;
