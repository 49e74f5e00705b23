/*
 * Pure functions of their arguments turn a beat phase or column into a height in bins, and a
 * rotated bin into its raw bin.
 */
#include "sim/spectrum_truth.h"

#include <algorithm>
#include <cmath>

namespace sim {

// Decay 60 in a period of 40 with rise 10 is cut to 30.
int beatHeight(int t, int period, int rise, int decay, int vs, int vd, bool toProbe) {
  const int base = toProbe ? 0 : vd;
  const int fall = std::max(1, std::min(decay, period - rise));
  if (t < rise) return base + (vs - base) * t / std::max(rise, 1);
  const int u = t - rise;
  if (u >= fall) return base;
  return vs - (vs - base) * u / fall;
}

// Period must not be 0; column 1500 at period 160 has phase 60.
int steadyHeight(long column, int height, int swing, int period) {
  const int phase = int(column % period);
  return height + int(std::lround(swing * std::sin(2.0 * M_PI * phase / period)));
}

// At baseline 40, bins 0..207 read raw 47..254 and bins 208..255 read raw 0..47.
int rawBinOf(int p, int baseline) {
  const int s = baseline <= 64 ? 2 * baseline : 2 * baseline - 256;
  const int from = p <= s + 127 ? 127 - s + p : p - s - 128;
  // Baseline 64 brings the bin just below raw bin 0 (the last one) to bin 0.
  return from == -1 ? 255 : from;
}

}  // namespace sim
