#include "monitor/intake/envelope_output.h"

#include <gtest/gtest.h>

namespace {

TEST(EnvelopeOutput, CurveChoiceAndScale) {
  int16_t w[160] = {};
  w[135] = -40;  // signed envelope: reverse dominant
  w[136] = 30;   // mean
  w[138] = 100;  // forward height
  w[139] = 70;   // reverse height
  struct Case {
    double ratio;
    int courbe;
    bool fwd, rev;
    int expected;
  } cases[] = {
      {1.0, 2, true, true, 30},     // mean first
      {2.0, 6, true, true, 60},     // bit 2 wins over bit 4
      {1.0, 4, true, false, 108},   // -40 x 0.5 + 128
      {0.5, 1, true, true, 50},     // forward envelope
      {0.5, 1, false, true, 35},    // reverse when forward not shown
      {1.0, 1, false, false, 0},
      {1.0, 0, true, true, 0},
      {0.3, 1, true, false, 30},    // truncated toward zero (30.000000000000004 and below)
      {0.333, 1, true, false, 33},
  };
  for (const Case& c : cases) EXPECT_EQ(envelopeOutputValue(w, c.ratio, c.courbe, c.fwd, c.rev), c.expected) << c.courbe;
}

}  // namespace
