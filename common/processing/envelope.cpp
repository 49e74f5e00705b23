#include "common/processing/envelope.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/processing/round_value.h"

void initStructEnvSpectreM1(EnvState& forward, EnvState& reverse) {
  forward = EnvState{};
  reverse = EnvState{};
}

namespace {

// Noise update shared by both sides: X is a quarter of the side's sum,
// divided by the previous mean position (at least 10), then a running mean
// of weight 1/256. The mean keeps its fraction: rounded at every column it
// would move only for columns more than 128 away from it, so bursts pushed
// it up and ordinary columns never pulled it back. The threshold takes it
// rounded. Returns the threshold of the column.
float updateNoise(EnvState& st, int maxBin, int sumBins, float k1, float k2) {
  float x = float(sumBins) * 0.25f;
  x /= st.meanPrev >= 11 ? float(st.meanPrev) : 10.0f;
  st.noise = (st.noise * 255.0f + x) * 0.00390625f;
  const float t = float(roundValue(st.noise)) * k1 * 0.125f + float(maxBin) * k2 * 0.0625f;
  st.threshold = roundValue(t);
  return t;
}

// True when one of the 16 bins from p on is at least `above` (0..256).
bool anyAtLeast(const uint8_t* p, int above) {
  if (above > 255) return false;
  using Bins = uint8_t __attribute__((vector_size(16)));
  Bins v;
  std::memcpy(&v, p, sizeof v);
  const Bins limit = Bins{} + uint8_t(above);
  const auto hit = v >= limit;
  uint64_t half[2];
  std::memcpy(half, &hit, sizeof half);
  return (half[0] | half[1]) != 0;
}

// The confirmation scan: returns the index of the first bin above T of a run
// whose half-values exceed 30 x K3, or -1. `step` is -1 (forward, from the
// top) or +1 (reverse, from bin 0).
int scanEnvelope(const uint8_t* s, int start, int count, int step, float t, float k3) {
  // Bin values are whole numbers: v > t is v >= above, v < t is v < below
  // (a NaN threshold: neither, ever).
  int above = 256, below = 0;
  if (t == t) {
    const float f = std::floor(t), c = std::ceil(t);
    above = f < 0.0f ? 0 : f >= 255.0f ? 256 : int(f) + 1;
    below = c <= 0.0f ? 0 : c > 256.0f ? 256 : int(c);
  }
  const float needed = 30.0f * k3;
  int n = 0, i = start;
  while (n < count) {
    // Idle: the first bin above the threshold opens a run; the noise above
    // the flow is passed 16 bins at a time.
    while (count - n >= 16 && !anyAtLeast(s + (step > 0 ? i : i - 15), above)) n += 16, i += 16 * step;
    while (n < count && s[i] < above) ++n, i += step;
    if (n >= count) return -1;
    const int first = i;
    ++n, i += step;
    if (n >= count) return -1;
    float area = float(s[i]) * 0.5f;  // the run's second bin starts its area, whatever its value
    ++n, i += step;
    for (; n < count; ++n, i += step) {
      if (s[i] < below) break;
      area += float(s[i]) * 0.5f;
      if (area > needed) return first;
    }
    if (n >= count) return -1;
    ++n, i += step;  // the bin below the threshold ends the run
  }
  return -1;
}

}  // namespace

void detectEnveloppeSpectref(ColonneSpectre& column, const uint8_t* s, EnvState& fwd, EnvState& rev,
                             int8_t baseline, float k1, float k2, float k3) {
  const int z = (2 * int(baseline)) & 0xFF;

  // Forward side: bins above the zero line.
  {
    const int n = 254 - z;
    int maxBin = 0, sum = 0;
    if (n >= 3)
      for (int i = z + 2; i <= 253; ++i) {
        if (s[i] > maxBin) maxBin = s[i];
        sum += s[i];
      }
    const float t = updateNoise(fwd, maxBin, sum, k1, k2);
    int height = 0, power = 0, mean = 0;
    const int first = n > 0 ? scanEnvelope(s, 255, n, -1, t, k3) : -1;
    if (first >= 0) {
      height = first - z;
      int w = 0;
      for (int k = 0; k < height; ++k) {
        power += s[z + k];
        w += k * s[z + k];
      }
      mean = power ? roundValue(float(w) / float(power)) : 0;
    }
    fwd.meanPrev = mean;
    column.w(colw::kFwdMean) = uint16_t(mean);
    column.w(colw::kFwdHeight) = uint16_t(height);
    column.w(colw::kFwdPower) = uint16_t(power);
  }

  // Reverse side: the mirror below the zero line.
  {
    int maxBin = 0, sum = 0;
    if (z - 2 >= 1)
      for (int i = 0; i <= z - 3; ++i) {
        if (s[i] > maxBin) maxBin = s[i];
        sum += s[i];
      }
    const float t = updateNoise(rev, maxBin, sum, k1, k2);
    int height = 0, power = 0, mean = 0;
    const int first = z - 2 > 0 ? scanEnvelope(s, 0, z - 2, +1, t, k3) : -1;
    if (first >= 0) {
      height = z - first - 1;
      int w = 0;
      for (int k = 0; k < height; ++k) {
        const int v = s[z - height + k];
        power += v;
        w += (height - k) * v;
      }
      mean = power ? roundValue(float(w) / float(power)) : 0;
    }
    rev.meanPrev = mean;
    column.w(colw::kRevMean) = uint16_t(mean);
    column.w(colw::kRevHeight) = uint16_t(height);
    column.w(colw::kRevPower) = uint16_t(power);
  }
}

void detectEnvelopDir(ColonneSpectre& column, DirectionState& st) {
  const int fwdPower = column.w(colw::kFwdPower);
  const int revPower = column.w(colw::kRevPower);
  st.trigger = nextTrigger(st.triggerM1, fwdPower, revPower);
  st.triggerM1 = st.trigger;
  st.directionM1 = st.direction;
  if (st.trigger > kTriggerHigh)
    st.direction = 0;
  else if (st.trigger < kTriggerLow)
    st.direction = 1;
  const int fwdHeight = column.w(colw::kFwdHeight);
  const int revHeight = column.w(colw::kRevHeight);
  column.w(colw::kDirEnvelope) = uint16_t(int16_t(st.direction == 0 ? fwdHeight : -revHeight));
}
