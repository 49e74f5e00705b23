#include "common/processing/envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/processing/bin_blocks.h"
#include "common/processing/round_value.h"

void initStructEnvSpectreM1(EnvState& forward, EnvState& reverse) {
  forward = EnvState{};
  reverse = EnvState{};
}

using namespace bin_blocks;

namespace {

// A side judged at or below kDimSide (judgedBrightness) takes kDimShare of
// the noise term into its threshold, one at or above kBrightSide all of it,
// in between a share growing with its brightness (display scale 0..255).
constexpr int kDimSide = 48;
constexpr int kBrightSide = 80;
// On a flow the noise estimate is about half the flow's level, so the whole
// term sets the threshold near half the level, where the smoothed spectrum
// falls through the flow's edge; without it the threshold stood at a quarter
// of a dim flow's level, on the smoothing's ramp above the edge, and every
// height read one or two bins high. Half the term (three eighths of the
// level) keeps the edge within a bin and stays below all but a column or
// two of a jittering flow's dips, which the beat analysis passes over
// (representativeHeight).
constexpr float kDimShare = 0.5f;

// How much of the noise estimate the threshold takes: all of it on a bright
// side and on a side of noise alone (its estimate stands above its
// brightest bin: no flow lifts the bins above the floor), kDimShare on a dim
// flow.
float noiseShare(int noise, int maxBin) {
  const float bright = std::clamp(float(maxBin - kDimSide) / float(kBrightSide - kDimSide), 0.0f, 1.0f);
  const float floorOnly = maxBin > 0 ? std::clamp(2.0f * float(noise) / float(maxBin) - 1.0f, 0.0f, 1.0f) : 1.0f;
  return std::max(kDimShare + (1.0f - kDimShare) * bright, floorOnly);
}

// The side's brightness as the threshold judges it. On a bright, even flow
// the brightest bin is the flow's own level; on a weak one the floor's noise
// and the flow's own jitter lift it well above the flow (a flow of 30 whose
// bins jitter by +-45 peaks at 50-60): the threshold then took a share of
// the noise mean and a quarter of that peak, stood inside the weak diastole
// and cut it (end-diastolic heights 17 % low, RI 11 % and PI 13 % high).
// There the mean level under the last envelope judges instead, giving way
// to the brightest bin as the side brightens.
// The mean under the envelope includes its falling edge: 10-15 % below a steady flow's level.
constexpr float kEdgeCompensation = 1.15f;

int judgedBrightness(const EnvState& st, int maxBin) {
  const float level = st.level * kEdgeCompensation;
  if (!(level > 0.0f) || level >= float(maxBin)) return maxBin;
  const float bright = std::clamp((level - float(kDimSide)) / float(kBrightSide - kDimSide), 0.0f, 1.0f);
  return roundValue(level + bright * (float(maxBin) - level));
}

// Noise update shared by both sides: X is a quarter of the side's sum,
// divided by the previous mean position (at least 10), then a running mean
// of weight 1/256. The mean keeps its fraction: rounded at every column it
// would move only for columns more than 128 away from it, so bursts pushed
// it up and ordinary columns never pulled it back. The threshold takes it
// rounded, weighed by the side's brightness: X holds the flow's own power,
// so on a dim flow close to the floor the mean lifted the threshold into
// the flow (its weak diastole was lost: end-diastolic velocities read a
// fifth low and RI and PI high), while on a bright flow it sets the
// threshold at the flow's edge. Returns the threshold of the column.
float updateNoise(EnvState& st, int maxBin, int sumBins, float k1, float k2) {
  float x = float(sumBins) * 0.25f;
  x /= st.meanPrev >= 11 ? float(st.meanPrev) : 10.0f;
  st.noise = (st.noise * 255.0f + x) * 0.00390625f;
  const int brightness = judgedBrightness(st, maxBin);
  const float share = noiseShare(roundValue(st.noise), brightness);
  const float t = float(roundValue(st.noise)) * share * k1 * 0.125f + float(brightness) * k2 * 0.0625f;
  st.threshold = roundValue(t);
  return t;
}

struct RangeSums {
  int power = 0;     // sum of the bins
  int weighted = 0;  // sum of bin number x bin
};

// The sums over the bins [first, last] (first <= last). Bin number x bin is
// at most 255 x 255: the 16-bit products are exact.
RangeSums rangeSums(const uint8_t* s, int first, int last) {
  const BinRange range(first, last);
  Pairs power{};
  Quads weighted{};
  const Pairs evenBin = {0, 2, 4, 6, 8, 10, 12, 14};
  for (int b = first & ~15; b <= last; b += 16) {
    const Pairs w = Pairs(loadBlock(s, b) & range.mask(b));
    const Pairs even = w & 0xFF, odd = w >> 8;
    power += even + odd;
    const Quads pe = Quads(even * (evenBin + uint16_t(b))), po = Quads(odd * (evenBin + uint16_t(b + 1)));
    weighted += (pe & 0xFFFF) + (pe >> 16) + (po & 0xFFFF) + (po >> 16);
  }
  RangeSums r;
  r.power = lanesSum(power);
  for (int k = 0; k < 4; ++k) r.weighted += int(weighted[k]);
  return r;
}

// True when one of the 16 bins from p on is at least `above` (0..256).
bool anyAtLeast(const uint8_t* p, int above) {
  if (above > 255) return false;
  const auto hit = loadBlock(p, 0) >= Bytes{} + uint8_t(above);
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
  const int above = wholeAbove(t);
  int below = 0;
  if (t == t) {
    const float c = std::ceil(t);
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
  // Forward side: the bins above the zero line; reverse side: the mirror
  // below it. Noise figures from bins z+2..253 and 0..z-3.
  const int n = 254 - z;
  const BinStats fs = binStats(s, z + 2, 253), rs = binStats(s, 0, z - 3);
  const float tf = updateNoise(fwd, fs.maxBin, fs.sum, k1, k2);
  const float tr = updateNoise(rev, rs.maxBin, rs.sum, k1, k2);

  {
    int height = 0, power = 0, mean = 0;
    const int first = n > 0 ? scanEnvelope(s, 255, n, -1, tf, k3) : -1;
    if (first >= 0) {
      height = first - z;
      if (height > 0) {
        // Weights k = bin - z over bins z .. z + height - 1.
        const RangeSums r = rangeSums(s, z, z + height - 1);
        power = r.power;
        const int w = r.weighted - z * r.power;
        mean = power ? roundValue(float(w) / float(power)) : 0;
      }
    }
    fwd.meanPrev = mean;
    fwd.level = height > 0 ? float(power) / float(height) : 0.0f;
    column.w(colw::kFwdMean) = uint16_t(mean);
    column.w(colw::kFwdHeight) = uint16_t(height);
    column.w(colw::kFwdPower) = uint16_t(power);
  }

  {
    int height = 0, power = 0, mean = 0;
    const int first = z - 2 > 0 ? scanEnvelope(s, 0, z - 2, +1, tr, k3) : -1;
    if (first >= 0) {
      height = z - first - 1;
      if (height > 0) {
        // Weights z - bin over bins z - height .. z - 1.
        const RangeSums r = rangeSums(s, z - height, z - 1);
        power = r.power;
        const int w = z * r.power - r.weighted;
        mean = power ? roundValue(float(w) / float(power)) : 0;
      }
    }
    rev.meanPrev = mean;
    rev.level = height > 0 ? float(power) / float(height) : 0.0f;
    column.w(colw::kRevMean) = uint16_t(mean);
    column.w(colw::kRevHeight) = uint16_t(height);
    column.w(colw::kRevPower) = uint16_t(power);
  }
}

// A side lit to the top of the scale from edge to edge (its envelope the
// whole side) gives a noise estimate of about half the scale. A gain raised
// until the floor lights up multiplies a dark side's bins many times: carried
// past this, the estimate held the threshold above the whole side.
constexpr float kNoiseOfAFullSide = 127.0f;

void rescaleEnvelopeNoise(EnvState& fwd, EnvState& rev, const uint8_t* oldSmoothed, const uint8_t* newSmoothed,
                          int8_t baseline) {
  const int z = (2 * int(baseline)) & 0xFF;
  auto rescale = [](EnvState& st, int oldSum, int newSum) {
    const float scaled = oldSum > 0 ? st.noise * float(newSum) / float(oldSum) : 0.0f;
    st.noise = std::min(scaled, std::max(st.noise, kNoiseOfAFullSide));
  };
  rescale(fwd, binStats(oldSmoothed, z + 2, 253).sum, binStats(newSmoothed, z + 2, 253).sum);
  rescale(rev, binStats(oldSmoothed, 0, z - 3).sum, binStats(newSmoothed, 0, z - 3).sum);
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
