/*
 * Checks the block-wise bin measures against plain loops over single bins: binStats and
 * countAtLeast over many ranges of one fixed pseudo-random column, wholeAbove against a search
 * through the 256 bin values.
 */
#include "common/processing/bin_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace bin_blocks;

TEST(BinBlocks, RangesAndThresholdsAreTheBinByBinValues) {
  uint8_t s[256];
  uint32_t seed = 3;
  for (uint8_t& v : s) v = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  // Extremes sit at both ends of the column and at bin 128 = 8 x 16, the first bin of a block.
  s[0] = 255, s[255] = 254, s[128] = 0;
  // Each first also gets an empty range, as last starts at first - 2 (0..-2), where the loops
  // leave 0.
  for (int first = 0; first < 256; first += 7)
    for (int last = first - 2; last < 256; last += 5) {
      int maxBin = 0, sum = 0;
      for (int i = first; i <= last; ++i) maxBin = std::max(maxBin, int(s[i])), sum += s[i];
      const BinStats st = binStats(s, first, last);
      ASSERT_EQ(st.maxBin, maxBin) << first << ".." << last;
      ASSERT_EQ(st.sum, sum) << first << ".." << last;
      for (int above = 0; above <= 256; above += 17) {
        int count = 0, total = 0;
        for (int i = first; i <= last; ++i)
          if (s[i] >= above) ++count, total += s[i];
        const CountSum cs = countAtLeast(s, first, last, above);
        ASSERT_EQ(cs.count, count) << first << ".." << last << " at least " << above;
        ASSERT_EQ(cs.sum, total) << first << ".." << last << " at least " << above;
      }
    }
}

TEST(BinBlocks, WholeAboveIsTheFirstBinValueOverTheThreshold) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (float t : {-inf, -3.5f, -0.0f, 0.0f, 0.25f, 1.0f, 99.5f, 254.0f, 254.9f, 255.0f, 300.0f, inf, nan}) {
    int expected = 256;
    // Going down leaves the lowest value above t; a NaN fails each comparison and keeps 256.
    for (int v = 255; v >= 0; --v)
      if (float(v) > t) expected = v;
    EXPECT_EQ(wholeAbove(t), expected) << t;
  }
}

}  // namespace
