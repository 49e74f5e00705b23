// The histogram's scale and bar heights for every count an int holds: the
// doubling ends, the heights stay within the bar.
#include "common/emboli/emboli_counts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(EmboliScale, EndsAndHoldsForEveryCount) {
  struct Case {
    int32_t count;
    int scale;
    int height;
  } cases[] = {
      {0, 20, 0},
      {1342177280, 1342177280, kHistogramBarMax},
      {1342177281, INT32_MAX, 88},
      {INT32_MAX, INT32_MAX, kHistogramBarMax},
  };
  for (const Case& c : cases) {
    EmboliCounts counts;
    counts.tab_nb_embole_R[7] = c.count;
    const int scale = getScaleEmboleMax(counts);
    EXPECT_EQ(scale, c.scale) << c.count;
    EXPECT_EQ(histogramBarHeight(c.count, scale), c.height) << c.count;
  }
}

}  // namespace
