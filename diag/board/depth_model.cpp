/*
 * Keeps the Doppler gate and the M-mode window consistent with each other and with the probe's
 * range. The limit functions give the bounds, and getDepthModeM and depthForPixel hold a wanted
 * depth within them. Only the remembered depths are state.
 */
#include "diag/board/depth_model.h"

#include <algorithm>
#include <cmath>

#include "devlib/board_tables.h"

int current_depth_M_1M = 0, current_depth_M_2M = 0, current_depth_M_4M = 0, current_depth_M_8M = 0,
    current_depth_M_16M = 0;

namespace {

int& rememberedDepth(int probefrequency) {
  switch (probefrequency) {
    case 1: return current_depth_M_1M;
    case 4: return current_depth_M_4M;
    case 8: return current_depth_M_8M;
    case 16: return current_depth_M_16M;
    default: return current_depth_M_2M;
  }
}

int minOf(int probe) { return getDepthMinProbe(probe); }
int maxOf(int probe) { return getDepthMaxProbe(probe); }

}  // namespace

int getCurrentDepthModeM(int probefrequency) { return rememberedDepth(probefrequency); }
void setCurrentDepthModeM(int probefrequency, int depth) { rememberedDepth(probefrequency) = depth; }

int getLimitDepthMModeMax(int M, int d, int w, int delta, int probe) {
  if (!M) return maxOf(probe) - w / 2;
  const int high = d - w / 2 + delta / 2;
  // In integers this is the smaller of high and max - 32. With max 82, w 10 and delta 2, gate
  // depth 70 gives 66, held at 50.
  return high < maxOf(probe) - 31 ? high : maxOf(probe) - kWindowModeM;
}

int getLimitDepthMModeMin(int M, int d, int w, int delta, int probe) {
  if (!M) return minOf(probe);
  return std::max(minOf(probe), d + w / 2 - kWindowModeM + delta / 2);
}

int getDepthModeM(int M, int d, int w, int delta, int probe) {
  const int wanted = M ? getCurrentDepthModeM(probe) : d - w / 2 + delta / 2;
  const int high = getLimitDepthMModeMax(M, d, w, delta, probe);
  const int low = getLimitDepthMModeMin(M, d, w, delta, probe);
  // The upper limit is applied last, so it wins if the two cross.
  return std::min(high, std::max(low, wanted));
}

int getLimitDepthMax(int M, int Md, int w, int delta, int probe) {
  if (!M) return maxOf(probe) - delta / 2 - w / 2;
  return std::min(Md - (delta + w) / 2 + kWindowModeM, maxOf(probe) - (delta + w) / 2);
}

int getLimitDepthMin(int M, int Md, int w, int delta, int probe) {
  if (!M) return minOf(probe) + w / 2 - delta / 2;
  return std::max(minOf(probe), Md) + w / 2 - delta / 2;
}

int checkValidGate(int M, int w2, int d, int Md, int delta) {
  if (!M) return (w2 > 1 && w2 < 32) ? 0 : -1;
  if (w2 <= 1) return -1;
  // Half the gate must fit between its depth and the window's top, with both sides doubled: d 40,
  // Md 36 and delta 2 allow a length of 10, and 12 gives -2.
  if (w2 > 2 * (d - Md + delta / 2)) return -2;
  // The same at the bottom; 64 is twice the window's 32 steps.
  if (w2 > 2 * (Md - d - delta / 2) + 64) return -3;
  return 0;
}

int getDepthRelative(int on, int Md, int d, int w, int delta) {
  if (!on) return 0;
  return std::min(std::max(d - Md - w / 2 + delta / 2, 0), kWindowModeM - w);
}

double depthScaleModeM(int zoom, int probe) {
  if (zoom) return 8.0;
  const int span = maxOf(probe) - minOf(probe);
  // An empty range gives 1.0 instead of a division by zero.
  return span > 0 ? 256.0 / span : 1.0;
}

int depthOriginModeM(int zoom, int Md, int probe) { return zoom ? Md : minOf(probe); }

DepthTarget depthForPixel(int y, int zoom, int M, int Md, int w, int delta, int probe) {
  const int steps = zoom ? static_cast<int>(std::lround(y / 8.0))
                         : static_cast<int>(std::lround(double(y) * (maxOf(probe) - minOf(probe)) / 256.0));
  const int target = steps + depthOriginModeM(zoom, Md, probe);
  const int upper = M ? std::min(maxOf(probe) - (delta + w) / 2, Md - (delta + w) / 2 + kWindowModeM)
                      : maxOf(probe) - delta / 2 - w / 2;
  const int lower = getLimitDepthMin(M, Md, w, delta, probe);
  const int d = std::min(upper, std::max(lower, target));
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  const int relative = M ? std::clamp(d - w / 2 - Md + delta / 2, 0, std::max(kWindowModeM - w, 0)) : 0;
  return {d, relative};
}
