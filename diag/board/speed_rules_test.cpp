#include "diag/board/speed_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedBaseline, SpeedCodesCycleAndUnknownCodesRestart) {
  const int cases[][2] = {{0, 10}, {10, 20}, {20, 30}, {30, 0}, {5, 0}, {255, 0}};
  for (const auto& c : cases) EXPECT_EQ(nextSpeedCode(c[0]), c[1]) << c[0];
}

TEST(SpeedBaseline, BaselineStepsUpWrapsAndCursorsFollowWithinThePane) {
  struct Case {
    int shift, c0, c1;
    int shiftAfter, c0After, c1After;
  } cases[] = {
      {0, 0, 40, 16, 16, 56},
      {96, 100, 120, 112, 116, 127},  // clamped at the top
      {112, 120, 50, 0, 8, 0},        // wrap: down by 112, clamped at 0
      {120, 127, 127, 0, 15, 15},     // a shift past the last step wraps too
  };
  for (const Case& c : cases) {
    const int cursor[2] = {c.c0, c.c1};
    const BaselineStep s = baselineShiftUp(c.shift, cursor);
    EXPECT_EQ(s.shift, c.shiftAfter) << c.shift;
    EXPECT_EQ(s.cursor[0], c.c0After) << c.shift;
    EXPECT_EQ(s.cursor[1], c.c1After) << c.shift;
  }
}

}  // namespace
