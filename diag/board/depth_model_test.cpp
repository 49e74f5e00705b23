/*
 * Checks the depth model against worked-out numbers, mostly for a 2 MHz probe with gate length 10
 * and delta 2. A table runs the limit functions through evaluate; further tests sweep the gate
 * depths, store remembered depths per probe and convert pixel rows. The remembered depths are
 * globals of the model, so the tests that change them put 0 back. The expected numbers rest on the
 * probe ranges from the board tables and have to change with them.
 */
#include "diag/board/depth_model.h"

#include <gtest/gtest.h>

namespace {

enum Fn { kDepthModeM, kLimitMax, kLimitMin, kMModeMax, kMModeMin, kValidGate, kRelative };

// The meaning of a, b and c depends on fn: a is the gate depth for kDepthModeM but the M-mode
// depth for kLimitMax. Arguments a function does not take are filled with 0 or the usual values
// and ignored.
struct Case {
  const char* what;
  Fn fn;
  int M, a, b, c, delta, probe;  // the function's own arguments after M
  int remembered;
  int expected;
};

// 2 MHz: depths 18 .. 82; 4 MHz: 10 .. 74.
const Case kCases[] = {
    {"M off places Md at the gate's top", kDepthModeM, 0, 40, 10, 0, 2, 2, 0, 36},
    {"M off held at the probe's minimum", kDepthModeM, 0, 20, 10, 0, 2, 2, 0, 18},
    {"M off on a 4 MHz probe", kDepthModeM, 0, 40, 10, 0, 2, 4, 0, 36},
    {"M off held at max - w/2", kDepthModeM, 0, 82, 10, 0, 2, 2, 0, 77},
    {"M on keeps the remembered depth", kDepthModeM, 1, 40, 10, 0, 2, 2, 30, 30},
    {"M on: remembered too shallow", kDepthModeM, 1, 40, 10, 0, 2, 2, 0, 18},
    {"M on: remembered too deep", kDepthModeM, 1, 40, 10, 0, 2, 2, 50, 36},
    {"M on: deep gate, window at max - 32", kDepthModeM, 1, 70, 10, 0, 2, 2, 60, 50},
    {"M on: deep gate, shallowest window", kDepthModeM, 1, 70, 10, 0, 2, 2, 0, 44},
    {"gate max, M off", kLimitMax, 0, 36, 10, 0, 2, 2, 0, 76},
    {"gate max, M on: window bottom", kLimitMax, 1, 36, 10, 0, 2, 2, 0, 62},
    {"gate max, M on: probe bottom", kLimitMax, 1, 60, 10, 0, 2, 2, 0, 76},
    {"gate min, M off", kLimitMin, 0, 36, 10, 0, 2, 2, 0, 22},
    {"gate min, M on", kLimitMin, 1, 36, 10, 0, 2, 2, 0, 40},
    {"gate min, M on, window above the probe", kLimitMin, 1, 10, 10, 0, 2, 2, 0, 22},
    {"M-mode max, M off", kMModeMax, 0, 40, 10, 0, 2, 2, 0, 77},
    {"M-mode max, M on", kMModeMax, 1, 40, 10, 0, 2, 2, 0, 36},
    {"M-mode max, M on, deep gate", kMModeMax, 1, 70, 10, 0, 2, 2, 0, 50},
    {"M-mode min, M off", kMModeMin, 0, 40, 10, 0, 2, 2, 0, 18},
    {"M-mode min, M on", kMModeMin, 1, 60, 10, 0, 2, 2, 0, 34},
    // checkValidGate(M, w', d, Md, delta)
    {"gate 1 refused, M off", kValidGate, 0, 1, 40, 36, 2, 2, 0, -1},
    {"gate 2 valid, M off", kValidGate, 0, 2, 40, 36, 2, 2, 0, 0},
    {"gate 31 valid, M off", kValidGate, 0, 31, 40, 36, 2, 2, 0, 0},
    {"gate 32 refused, M off", kValidGate, 0, 32, 40, 36, 2, 2, 0, -1},
    {"gate 1 refused, M on", kValidGate, 1, 1, 40, 36, 2, 2, 0, -1},
    {"gate fits the window", kValidGate, 1, 10, 40, 36, 2, 2, 0, 0},
    {"gate leaves the window's top", kValidGate, 1, 12, 40, 36, 2, 2, 0, -2},
    {"gate leaves the window's bottom", kValidGate, 1, 4, 40, 10, 2, 2, 0, -3},
    // getDepthRelative(on, Md, d, w, delta)
    {"relative 0 when off", kRelative, 0, 30, 40, 10, 2, 2, 0, 0},
    {"relative at the top", kRelative, 1, 36, 40, 10, 2, 2, 0, 0},
    {"relative inside", kRelative, 1, 30, 40, 10, 2, 2, 0, 6},
    {"relative held at 32 - w", kRelative, 1, 10, 60, 10, 2, 2, 0, 22},
    {"relative never negative", kRelative, 1, 50, 40, 10, 2, 2, 0, 0},
};

int evaluate(const Case& k) {
  // Set for each row, though only kDepthModeM with M 1 reads it, so no row depends on the one
  // before.
  setCurrentDepthModeM(k.probe, k.remembered);
  switch (k.fn) {
    case kDepthModeM: return getDepthModeM(k.M, k.a, k.b, k.delta, k.probe);
    case kLimitMax: return getLimitDepthMax(k.M, k.a, k.b, k.delta, k.probe);
    case kLimitMin: return getLimitDepthMin(k.M, k.a, k.b, k.delta, k.probe);
    case kMModeMax: return getLimitDepthMModeMax(k.M, k.a, k.b, k.delta, k.probe);
    case kMModeMin: return getLimitDepthMModeMin(k.M, k.a, k.b, k.delta, k.probe);
    case kValidGate: return checkValidGate(k.M, k.a, k.b, k.c, k.delta);
    case kRelative: return getDepthRelative(k.M, k.a, k.b, k.c, k.delta);
  }
  // No row expects -99, so an fn without a case would fail its row.
  return -99;
}

TEST(DepthModel, Table) {
  // EXPECT lets the loop go on after a failure, and what names the row. For example, the gate
  // maximum with Md 36 is 36 - 6 + 32 = 62, below the probe's own 76.
  for (const Case& k : kCases) EXPECT_EQ(evaluate(k), k.expected) << k.what;
  setCurrentDepthModeM(2, 0);
}

TEST(DepthModel, WindowAlwaysHoldsTheGateWithMModeOn) {
  // Every gate depth the controls allow (M off bounds the gate at 76).
  for (int d = getLimitDepthMin(0, 0, 10, 2, 2); d <= getLimitDepthMax(0, 0, 10, 2, 2); ++d)
    for (int remembered = 0; remembered <= 90; remembered += 7) {
      setCurrentDepthModeM(2, remembered);
      const int Md = getDepthModeM(1, d, 10, 2, 2);
      EXPECT_GE(Md, getLimitDepthMModeMin(1, d, 10, 2, 2)) << d;
      EXPECT_LE(Md, getLimitDepthMModeMax(1, d, 10, 2, 2)) << d;
    }
  setCurrentDepthModeM(2, 0);
}

TEST(DepthModel, RememberedDepthPerProbe) {
  setCurrentDepthModeM(8, 12);
  setCurrentDepthModeM(3, 44);  // every other code is the 2 MHz one
  EXPECT_EQ(getCurrentDepthModeM(8), 12);
  EXPECT_EQ(getCurrentDepthModeM(2), 44);
  // Holds only while no other test leaves a 4 MHz depth behind; the table's 4 MHz row stores 0.
  EXPECT_EQ(getCurrentDepthModeM(4), 0);
  setCurrentDepthModeM(8, 0);
  setCurrentDepthModeM(2, 0);
}

struct PixelCase {
  const char* what;
  int y, zoom, M, Md;
  int depth, relative;
};

// Row 128 without zoom is 128 * 64 / 256 = 32 steps from 18, so depth 50. Row 255 with zoom rounds
// to 32 steps from 36, and 68 is held at 62, relative 22. Row 10 with M on is 2.5 steps, rounded
// up to 3; depth 21 is then held at 40.
TEST(DepthModel, PixelToGate) {
  // 2 MHz, w 10, delta 2.
  const PixelCase cases[] = {
      {"zoom off, middle row", 128, 0, 0, 36, 50, 0},
      {"zoom off, top row held at the gate minimum", 0, 0, 0, 36, 22, 0},
      {"zoom off, bottom row held at the gate maximum", 256, 0, 0, 36, 76, 0},
      {"zoom on, 8 rows a step from Md", 64, 1, 1, 36, 44, 4},
      {"zoom on, top of the window", 0, 1, 1, 36, 40, 0},
      {"zoom on, bottom of the window", 255, 1, 1, 36, 62, 22},
      {"zoom off with M on: window limits", 10, 0, 1, 36, 40, 0},
  };
  for (const PixelCase& c : cases) {
    const DepthTarget t = depthForPixel(c.y, c.zoom, c.M, c.Md, 10, 2, 2);
    EXPECT_EQ(t.depth, c.depth) << c.what;
    EXPECT_EQ(t.relative, c.relative) << c.what;
  }
  // 256 rows over the 64 steps of the 2 MHz range give 4 rows a step; with zoom the scale is 8
  // whatever the probe.
  EXPECT_DOUBLE_EQ(depthScaleModeM(0, 2), 4.0);
  EXPECT_DOUBLE_EQ(depthScaleModeM(1, 2), 8.0);
  EXPECT_EQ(depthOriginModeM(0, 36, 2), 18);
  EXPECT_EQ(depthOriginModeM(1, 36, 2), 36);
}

}  // namespace
