/*
 * Holds the tables that turn resolution codes and power indexes into board values, and the checks
 * that settings are in range. A resolution code indexes tab_resol, tab_PRF and tab_SR alike.
 * initTabResolution(0) overwrites their first 12 entries, so it must run before the look-ups,
 * which read whatever is loaded. The range checks return null when all is well, otherwise the name
 * of the first bad setting.
 */
#include "devlib/board_tables.h"

#include <algorithm>

float tab_resol[NB_RESOLUTION] = {7.69f,  10.07f, 12.68f, 15.63f, 19.53f, 25.04f, 30.52f, 39.06f, 47.64f,
                                  61.04f, 78.13f, 97.66f, 14.35f, 16.94f, 21.5f,  24.5f,  28.8f};
// The first 12 values must keep falling, as getLimitResolution relies on it; codes 12 to 16 start
// again at 136 and stay out of its search.
int32_t tab_PRF[NB_RESOLUTION] = {250, 208, 156, 125, 100, 78, 64, 50, 41, 32, 25, 20, 136, 115, 91, 80, 68};
int32_t tab_SR[NB_RESOLUTION] = {20, 25, 32, 39, 50, 61, 78, 100, 125, 156, 192, 250, 18, 22, 28, 31, 37};

const float tab_resol_old[12] = {7.689f,  10.068f, 12.683f, 15.379f, 20.135f, 25.365f,
                                 30.518f, 40.69f,  51.398f, 61.035f, 84.918f, 102.796f};
const int32_t tab_PRF_old[12] = {255, 195, 155, 128, 98, 78, 65, 49, 39, 33, 24, 20};
const int32_t tab_SR_old[12] = {20, 26, 32, 40, 52, 64, 78, 104, 132, 156, 208, 250};

const int32_t power_value1M[8] = {5, 10, 20, 40, 75, 100, 120, 150};
const int32_t power_value2M[8] = {5, 10, 20, 40, 75, 100, 120, 150};
const int32_t power_value4M[8] = {4, 8, 12, 16, 20, 24, 28, 32};
const int32_t power_value8M[8] = {4, 8, 12, 16, 20, 24, 28, 32};
const int32_t power_value16M[8] = {3, 6, 9, 12, 15, 18, 21, 24};

// Any non-zero cw keeps the current tables; it does not reload the CW values after an earlier call
// with 0.
void initTabResolution(int32_t cw) {
  if (cw != 0) return;
  for (int i = 0; i < 12; ++i) {
    tab_resol[i] = tab_resol_old[i];
    tab_PRF[i] = tab_PRF_old[i];
    tab_SR[i] = tab_SR_old[i];
  }
}

float calculResolution(int32_t code) {
  if (code < 0 || code >= NB_RESOLUTION) return 0.0f;
  return tab_resol[code];
}

int getPowerValue(int index, int mhz, int boost) {
  // Comes before the boost case, which would otherwise return 250 for a bad index.
  if (index < 0 || index >= NB_POWER) return -1;
  if ((mhz == 1 || mhz == 2) && boost == 1) return 250;
  switch (mhz) {
    case 1: return power_value1M[index];
    case 4: return power_value4M[index];
    case 8: return power_value8M[index];
    case 16: return power_value16M[index];
    default: return power_value2M[index];
  }
}

int getDepthMinProbe(int mhz) { return (mhz == 1 || mhz == 4 || mhz == 8 || mhz == 16) ? 10 : 18; }
int getDepthMaxProbe(int mhz) { return (mhz == 1 || mhz == 4 || mhz == 8 || mhz == 16) ? 74 : 82; }

// Finds the last code whose PRF is still at least limit: 60 gives code 6 (64), since code 7 is 50.
// The clamp guarantees a match at code 0, and the result never exceeds 9.
int getLimitResolution(int32_t limit) {
  limit = std::clamp(limit, tab_PRF[11], tab_PRF[0]);
  int code = 0;
  for (int c = 0; c <= 11; ++c)
    if (tab_PRF[c] >= limit) code = c;
  return std::min(code, 9);
}

int32_t getMintimeValue(int32_t modeM, float scale, int32_t depthGated, int32_t step, int32_t referenceDepth,
                        int32_t, int32_t window) {
  // n steps divided by scale, then halved and cut to a whole number: n = 20, step 3 and scale 4
  // give 15, then 7.5, returned as 7. scale must not be zero.
  int32_t n;
  if (depthGated == 1)
    n = modeM ? referenceDepth + 32 + 3 : referenceDepth + window + 3;
  else
    n = tab_PRF[11];
  float perScale = static_cast<float>(n * step) / scale;
  return static_cast<int32_t>(static_cast<double>(perScale) * 0.5);
}

bool isProbeFrequency(int mhz) { return mhz == 1 || mhz == 2 || mhz == 4 || mhz == 8 || mhz == 16; }

namespace {

bool inRange(int v, int low, int high) { return v >= low && v <= high; }

}  // namespace

const char* gateSettingOutOfRange(const BoardGateSettings& s) {
  // Checked first because the depth limit below depends on a known frequency.
  if (!isProbeFrequency(s.mhz)) return "probe frequency";
  if (!inRange(s.power, 0, NB_POWER - 1)) return "power";
  if (!inRange(s.resolution, 0, NB_RESOLUTION - 1)) return "resolution";
  if (!inRange(s.filter, 0, NB_FILTER - 1)) return "filter";
  if (!inRange(s.gain, 0, GAIN_MAX)) return "gain";
  if (!inRange(s.window, 0, WINDOW_MAX)) return "window";
  // The emission offset lets a gate lie a few steps above the probe's
  // shallowest depth, never past its deepest.
  if (s.depthGated == 1 && !inRange(s.depth, 0, getDepthMaxProbe(s.mhz))) return "depth";
  return nullptr;
}

const char* modeMSettingOutOfRange(int modeM, int depth, int gain, int mhz) {
  if (!inRange(modeM, 0, 1)) return "M-mode";
  // Without M-mode the window follows the gate down to the probe's deepest
  // depth; a unit without a probe keeps the widest range of any probe.
  const int deepest = getDepthMaxProbe(isProbeFrequency(mhz) ? mhz : 2);
  if (!inRange(depth, 0, deepest)) return "M-mode depth";
  if (!inRange(gain, 0, GAIN_MODE_M_MAX)) return "M-mode gain";
  return nullptr;
}
