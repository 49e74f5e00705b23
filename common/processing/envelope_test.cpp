#include "common/processing/envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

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
