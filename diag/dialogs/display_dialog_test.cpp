/*
 * Checks the two rules behind the display dialog that need no widgets: which catalogue rows are
 * offered for a unit, curve and probe, and how one changed envelope toggle acts on the others.
 * Both tests run through a table of inputs and expected results, so a new rule is covered by
 * adding an entry. Row numbers index TabIndiceSRC, so reordering that catalogue changes what the
 * first table means.
 */
#include "diag/dialogs/display_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/processing/index_catalogue.h"

namespace {

bool offered(int unit, int curve, bool to, int row) {
  const auto rows = offeredIndices(unit, curve, to);
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

TEST(DisplayDialog, OfferedIndicesFollowUnitCurveAndProbe) {
  struct Case {
    int unit, curve;
    bool to;
    int row;
    bool expected;
  } cases[] = {
      {2, 1, false, 1, true},    // cm/s only, upper envelope
      {1, 1, false, 1, false},   // not in kHz
      {1, 1, false, 2, true},    // kHz only
      {2, 1, false, 2, false},   // not in cm/s
      {2, 1, false, 3, false},   // mean envelope only
      {2, 2, false, 3, true},
      {2, 4, false, 1, true},    // directional envelope shares its mask
      {1, 2, false, 9, true},    // any unit, any curve
      {2, 7, false, 14, false},  // not enabled for this probe
      {2, 7, true, 14, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(offered(c.unit, c.curve, c.to, c.row), c.expected) << c.unit << " " << c.curve << " row " << c.row;
  // Every offered row respects the unit class in either unit.
  for (int unit : {1, 2})
    for (int r : offeredIndices(unit, 7, false)) {
      // Class 0 fits either unit; 1 and 2 use the same numbers as the unit argument, so they
      // compare directly. Curve 7 is 1 + 2 + 4, which asks for all three curve bits at once.
      const int cls = TabIndiceSRC[r].unitCondition;
      EXPECT_TRUE(cls == 0 || cls == unit) << r;
    }
}

TEST(DisplayDialog, EnvelopeRules) {
  struct Case {
    const char* what;
    EnvelopeToggle changed;
    // Values follow the member order upper, lower, mean, dir, noSpectrum, meanUsable,
    // noSpectrumUsable. The changed toggle already holds its new value here, since the rule runs
    // after the change.
    EnvelopeToggles before;
    EnvelopeToggles after;
    // Upper with mean gives 1 + 2 = 3, directional alone 4, mean alone 2.
    int bits;
  } cases[] = {
      {"upper set clears +/-", EnvelopeToggle::Upper, {true, false, true, true, false, false, false},
       {true, false, true, false, false, true, true}, 3},
      {"+/- set clears upper and lower", EnvelopeToggle::Dir, {true, true, false, true, false, true, true},
       {false, false, false, true, false, true, true}, 4},
      {"+/- cleared with neither upper nor lower", EnvelopeToggle::Dir, {false, false, true, false, true, true, true},
       {false, false, false, false, false, false, false}, 0},
      {"lower cleared, upper still set", EnvelopeToggle::Lower, {true, false, true, false, true, true, true},
       {true, false, true, false, true, true, true}, 3},
      {"other widgets change nothing", EnvelopeToggle::Other, {false, false, true, false, true, true, true},
       {false, false, true, false, true, true, true}, 2},
  };
  for (const Case& c : cases) {
    EnvelopeToggles t = c.before;
    affEnvelopValide(c.changed, t);
    EXPECT_EQ(t.upper, c.after.upper) << c.what;
    EXPECT_EQ(t.lower, c.after.lower) << c.what;
    EXPECT_EQ(t.mean, c.after.mean) << c.what;
    EXPECT_EQ(t.dir, c.after.dir) << c.what;
    EXPECT_EQ(t.noSpectrum, c.after.noSpectrum) << c.what;
    EXPECT_EQ(t.meanUsable, c.after.meanUsable) << c.what;
    EXPECT_EQ(t.noSpectrumUsable, c.after.noSpectrumUsable) << c.what;
    EXPECT_EQ(curveBitsOf(t), c.bits) << c.what;
  }
}

}  // namespace
