#include "common/processing/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/processing/conditioning.h"

namespace {

struct Fill {
  int from, to, value;  // bins from..to inclusive
};

struct EnvCase {
  const char* name;
  int8_t baseline;
  std::vector<Fill> fills;
  int fwdHeight, fwdMean, fwdPower;
  int revHeight, revMean, revPower;
};

TEST(Envelope, MeasuresEachSideOnSyntheticColumns) {
  const EnvCase cases[] = {
      {"forward", 64, {{128, 167, 100}}, 39, 19, 3900, 0, 0, 0},
      {"reverse", 64, {{98, 127, 80}}, 0, 0, 0, 29, 15, 2320},
      {"both", 64, {{128, 167, 100}, {98, 127, 80}}, 39, 19, 3900, 29, 15, 2320},
      {"single bin never confirms", 64, {{200, 200, 200}}, 0, 0, 0, 0, 0, 0},
      {"zero line at 252: forward side empty", 126, {{0, 255, 100}}, 0, 0, 0, 251, 126, 25100},
      {"zero line at 2: reverse side empty", 1, {{0, 255, 100}}, 253, 126, 25300, 0, 0, 0},
  };
  for (const EnvCase& c : cases) {
    uint8_t s[256] = {};
    for (const Fill& f : c.fills)
      for (int i = f.from; i <= f.to; ++i) s[i] = uint8_t(f.value);
    ColonneSpectre col{};
    EnvState fwd{}, rev{};
    detectEnveloppeSpectref(col, s, fwd, rev, c.baseline, 4.0f, 4.0f, 2.0f);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(col.w(colw::kFwdHeight), c.fwdHeight);
    EXPECT_EQ(col.w(colw::kFwdMean), c.fwdMean);
    EXPECT_EQ(col.w(colw::kFwdPower), c.fwdPower);
    EXPECT_EQ(col.w(colw::kRevHeight), c.revHeight);
    EXPECT_EQ(col.w(colw::kRevMean), c.revMean);
    EXPECT_EQ(col.w(colw::kRevPower), c.revPower);
    EXPECT_EQ(fwd.meanPrev, c.fwdMean);
    EXPECT_EQ(rev.meanPrev, c.revMean);
  }
}

TEST(Envelope, NoiseIsARunningMeanOfTheFloor) {
  // Single bins of 255 every third bin never confirm an envelope (a run is
  // needed), so the divisor stays 10: X = 42 x 255 / 4 / 10 = 267.75. The
  // running mean of weight 1/256 approaches it as X (1 - (255/256)^n).
  uint8_t s[256] = {};
  for (int i = 130; i <= 253; i += 3) s[i] = 255;
  ColonneSpectre col{};
  EnvState fwd{}, rev{};
  for (int n = 1; n <= 3000; ++n) {
    detectEnveloppeSpectref(col, s, fwd, rev, 64, 4.0f, 4.0f, 2.0f);
    if (n == 256) {
      EXPECT_NEAR(fwd.noise, 267.75 * (1.0 - std::pow(255.0 / 256.0, 256)), 0.05);
    }
  }
  EXPECT_NEAR(fwd.noise, 267.75f, 0.01f);
  EXPECT_EQ(fwd.threshold, 198);  // 268 x 4 / 8 + 255 x 4 / 16 = 197.75
  EXPECT_EQ(col.w(colw::kFwdHeight), 0);
  EXPECT_EQ(col.w(colw::kFwdPower), 0);
  EXPECT_EQ(fwd.meanPrev, 0);
  EXPECT_EQ(rev.noise, 0.0f);
}

TEST(Envelope, NoiseReturnsToItsLevelAfterABurst) {
  // A floor of X = 42 x 20 / 40 = 21, then two seconds of a bright burst
  // (X = 267.75), then the floor again: the estimate comes back to 21 and
  // the threshold with it (a rounded mean stayed 128 above the floor).
  uint8_t floor[256] = {}, burst[256] = {};
  for (int i = 130; i <= 253; i += 3) {
    floor[i] = 20;
    burst[i] = 255;
  }
  ColonneSpectre col{};
  EnvState fwd{}, rev{};
  for (int n = 0; n < 3000; ++n) detectEnveloppeSpectref(col, floor, fwd, rev, 64, 4.0f, 4.0f, 2.0f);
  const int settled = fwd.threshold;
  EXPECT_NEAR(fwd.noise, 21.0f, 0.01f);
  for (int n = 0; n < 400; ++n) detectEnveloppeSpectref(col, burst, fwd, rev, 64, 4.0f, 4.0f, 2.0f);
  EXPECT_GT(fwd.noise, 150.0f);
  for (int n = 0; n < 3000; ++n) detectEnveloppeSpectref(col, floor, fwd, rev, 64, 4.0f, 4.0f, 2.0f);
  EXPECT_NEAR(fwd.noise, 21.0f, 0.05f);
  EXPECT_EQ(fwd.threshold, settled);
}

// A steady flow of 30 bins over an empty floor, through the 7-bin smoothing
// the envelope reads: dim or bright, its envelope ends within a bin of the
// flow's last bin. (A dim side's threshold took none of the noise term: a
// quarter of the flow's level, low on the ramp the smoothing draws above the
// flow's edge, and every height of a dim flow read two bins high.)
TEST(Envelope, SteadyFlowEndsAtItsEdgeDimOrBright) {
  const int z = 128;  // baseline 64
  for (int level : {30, 40, 50, 80, 120, 200}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    uint8_t bins[256] = {}, smoothed[256];
    for (int k = 1; k <= 30; ++k) bins[z + k] = uint8_t(level);
    setSmoothingSpectrum(bins, smoothed);
    ColonneSpectre col{};
    EnvState fwd{}, rev{};
    for (int n = 0; n < 3000; ++n) detectEnveloppeSpectref(col, smoothed, fwd, rev, 64, 4.0f, 4.0f, 2.0f);
    EXPECT_NEAR(col.w(colw::kFwdHeight), 30, 1);
  }
}

// The envelope measured bin by bin, as the measure is defined; the vectors of
// detectEnveloppeSpectref must give the very same words and state.
struct PlainEnvelope {
  static int round(float x) { return int(std::ceil(x - 0.5f)); }
  static float noise(EnvState& st, int maxBin, int sum, float k1, float k2) {
    float x = float(sum) * 0.25f;
    x /= st.meanPrev >= 11 ? float(st.meanPrev) : 10.0f;
    st.noise = (st.noise * 255.0f + x) * 0.00390625f;
    const int n = round(st.noise);
    // A weak side is judged by the level under its last envelope, lifted
    // by 15 % for the envelope's falling edge.
    const float level = st.level * 1.15f;
    if (level > 0.0f && level < float(maxBin))
      maxBin = round(level + std::clamp((level - 48.0f) / 32.0f, 0.0f, 1.0f) * (float(maxBin) - level));
    // A dim side takes half the noise term, a bright one all of it.
    const float share = std::max(0.5f + 0.5f * std::clamp(float(maxBin - 48) / 32.0f, 0.0f, 1.0f),
                                 maxBin > 0 ? std::clamp(2.0f * float(n) / float(maxBin) - 1.0f, 0.0f, 1.0f) : 1.0f);
    const float t = float(round(st.noise)) * share * k1 * 0.125f + float(maxBin) * k2 * 0.0625f;
    st.threshold = round(t);
    return t;
  }
  static int scan(const uint8_t* s, int i, int count, int step, float t, float k3) {
    int n = 0;
    while (n < count) {
      while (n < count && !(float(s[i]) > t)) ++n, i += step;
      if (n >= count) return -1;
      const int first = i;
      ++n, i += step;
      if (n >= count) return -1;
      float area = float(s[i]) * 0.5f;
      ++n, i += step;
      for (; n < count; ++n, i += step) {
        if (float(s[i]) < t) break;
        area += float(s[i]) * 0.5f;
        if (area > 30.0f * k3) return first;
      }
      if (n >= count) return -1;
      ++n, i += step;
    }
    return -1;
  }
  static void side(const uint8_t* s, int z, bool forward, EnvState& st, float k1, float k2, float k3,
                   int& height, int& mean, int& power) {
    int maxBin = 0, sum = 0;
    for (int i = forward ? z + 2 : 0; i <= (forward ? 253 : z - 3); ++i) maxBin = std::max(maxBin, int(s[i])), sum += s[i];
    const float t = noise(st, maxBin, sum, k1, k2);
    const int count = forward ? 254 - z : z - 2;
    const int first = count > 0 ? scan(s, forward ? 255 : 0, count, forward ? -1 : +1, t, k3) : -1;
    height = power = mean = 0;
    int w = 0;
    if (first >= 0) height = forward ? first - z : z - first - 1;
    for (int k = 1; k <= height; ++k) {  // k bins away from the zero line
      const int v = forward ? s[z + k - 1] : s[z - k];
      power += v;
      w += (forward ? k - 1 : k) * v;
    }
    if (power) mean = round(float(w) / float(power));
    st.meanPrev = mean;
    st.level = height > 0 ? float(power) / float(height) : 0.0f;
  }
};

TEST(Envelope, EveryWordIsTheBinByBinMeasure) {
  // Flows of random extent and brightness over a noisy floor, every
  // baseline, a few hundred columns each so that the noise state moves.
  uint32_t seed = 5;
  auto next = [&seed](uint32_t n) { seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  int measured = 0;
  for (int b = -128; b <= 127; b += 3) {
    const int z = (2 * b) & 0xFF;
    EnvState fwd{}, rev{}, pf{}, pr{};
    for (int c = 0; c < 200; ++c) {
      uint8_t s[256];
      for (uint8_t& v : s) v = uint8_t(next(1 + next(60)));
      const int up = int(next(256)), down = int(next(256)), level = 40 + int(next(216));
      for (int i = z; i < z + up && i < 256; ++i) s[i] = uint8_t(std::max<int>(s[i], level - int(next(30))));
      for (int i = z - 1; i >= z - down && i >= 0; --i) s[i] = uint8_t(std::max<int>(s[i], level - int(next(50))));
      const float k1 = 2.0f + float(next(5)), k2 = 2.0f + float(next(5)), k3 = 0.5f + float(next(4));
      ColonneSpectre col{};
      detectEnveloppeSpectref(col, s, fwd, rev, int8_t(b), k1, k2, k3);
      int h, m, p;
      PlainEnvelope::side(s, z, true, pf, k1, k2, k3, h, m, p);
      ASSERT_EQ(col.w(colw::kFwdHeight), h) << "baseline " << b << " column " << c;
      ASSERT_EQ(col.w(colw::kFwdMean), m) << "baseline " << b << " column " << c;
      ASSERT_EQ(col.w(colw::kFwdPower), uint16_t(p)) << "baseline " << b << " column " << c;
      PlainEnvelope::side(s, z, false, pr, k1, k2, k3, h, m, p);
      ASSERT_EQ(col.w(colw::kRevHeight), h) << "baseline " << b << " column " << c;
      ASSERT_EQ(col.w(colw::kRevMean), m) << "baseline " << b << " column " << c;
      ASSERT_EQ(col.w(colw::kRevPower), uint16_t(p)) << "baseline " << b << " column " << c;
      ASSERT_EQ(std::memcmp(&fwd, &pf, sizeof fwd), 0) << "baseline " << b << " column " << c;
      ASSERT_EQ(std::memcmp(&rev, &pr, sizeof rev), 0) << "baseline " << b << " column " << c;
      measured += col.w(colw::kFwdHeight) > 0 && col.w(colw::kRevHeight) > 0;
    }
  }
  EXPECT_GT(measured, 2000) << "the columns must have envelopes on both sides";
}

TEST(Direction, SwitchesWithHysteresis) {
  DirectionState st{};
  auto step = [&](int fwdPower, int revPower) {
    ColonneSpectre col{};
    col.w(colw::kFwdPower) = uint16_t(fwdPower);
    col.w(colw::kRevPower) = uint16_t(revPower);
    col.w(colw::kFwdHeight) = 30;
    col.w(colw::kRevHeight) = 20;
    detectEnvelopDir(col, st);
    return col.sw(colw::kDirEnvelope);
  };
  for (int i = 0; i < 30; ++i) EXPECT_EQ(step(100, 10), 30);
  // Four reverse-dominant columns are needed: 0.5, 0.25, 0.125 (not below), 0.0625.
  const int16_t reverse[] = {30, 30, 30, -20};
  for (int16_t expected : reverse) EXPECT_EQ(step(10, 100), expected);
  EXPECT_EQ(st.direction, 1);
  // From there two forward columns switch back (0.53, 0.77); equal powers count as forward.
  EXPECT_EQ(step(50, 50), -20);
  EXPECT_EQ(step(50, 50), 30);
  EXPECT_EQ(st.direction, 0);
  EXPECT_EQ(st.directionM1, 1);
}

}  // namespace
