// The system's rounding: nearest integer, a fraction of exactly 0.5 going
// down (2.5 -> 2, -2.5 -> -3). Every "nearest integer" of the processing
// goes through it so live runs and re-runs agree bit for bit.
#pragma once
#include <cmath>

inline int roundValue(float x) { return int(std::ceil(x - 0.5f)); }
inline int roundValue(double x) { return int(std::ceil(x - 0.5)); }
