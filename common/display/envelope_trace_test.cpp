/*
 * Checks the tracers through the line calls they make, against positions worked out by hand. Each
 * test gets 40 columns and a recorder that stands in as the draw target for as long as the test
 * lives. A test fills words of the columns, traces one pixel column and reads the recorded lines
 * in drawing order; the recorder is cleared before a further trace, so that indexes and counts
 * start again.
 */
#include "common/display/envelope_trace.h"

#include <gtest/gtest.h>

#include "common/display/recording_sink.h"
#include "common/display/spectre_image.h"
#include "common/display/test_columns.h"

namespace {

using display::DrawCall;
using display::RecordingSink;
using display::TestColumns;

class Envelopes : public ::testing::Test {
 protected:
  // The flag is a global that one of the tests sets to 1; the reset keeps the order of the tests
  // from mattering.
  void SetUp() override { flag_resol_monit_OK = 0; }
  // Sets `word` of columns from .. from + count - 1.
  void set(int word, int from, int count, int value) {
    // Negative values are stored as their 16-bit pattern, which the tracer reads back as signed.
    for (int k = from; k < from + count; ++k) cols[k].w(word) = uint16_t(value);
  }
  TestColumns cols{40};
  RecordingSink sink;
  // Must stay after `sink`: members are destroyed in reverse order, so the former target is back
  // before the recorder goes.
  display::ScopedDrawSink scoped{sink};
};

TEST_F(Envelopes, EnvelopeHeightsAreGroupMaximaOfTheLastTwoGroups) {
  // n = 2, column c = 10: current group 8..9, previous group 6..7.
  set(colw::kFwdHeight, 6, 1, 30);
  set(colw::kFwdHeight, 7, 1, 50);
  set(colw::kFwdHeight, 8, 1, 70);
  set(colw::kFwdHeight, 9, 1, 60);
  // Base line 20: zero line at top + 256 - 40.
  traceEnveloppeRT(cols.data(), 20, cols.length(), 10, {100, 10}, 1, 2, 0, 0);
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 1u);
  // The zero line is at 226, so the segment runs from 176 to 156. The maximum is the second column
  // of the earlier group and the first of the later one, so reading a fixed column of each group
  // would fail.
  const int y0 = 10 + 256 - 40;
  EXPECT_EQ(lines[0].colour, kColorEnvelope);
  EXPECT_EQ(lines[0].width, 2);
  EXPECT_EQ(lines[0].x1, 99);
  EXPECT_EQ(lines[0].y1, y0 - 50);
  EXPECT_EQ(lines[0].x2, 100);
  EXPECT_EQ(lines[0].y2, y0 - 70);
}

TEST_F(Envelopes, CurveMaskSelectsTheCurvesAndTheirColours) {
  set(colw::kFwdHeight, 0, 40, 10);
  set(colw::kFwdMean, 0, 40, 5);
  set(colw::kDirEnvelope, 0, 40, uint16_t(-8));
  set(colw::kRevHeight, 0, 40, 12);
  set(colw::kRevMean, 0, 40, 6);
  // A base line of 0 puts the zero line at 256. The lines come in the order of the mask bits:
  // envelope, mean, directional envelope.
  traceEnveloppeRT(cols.data(), 0, cols.length(), 20, {0, 0}, 1 | 2 | 4, 1, 0, 0);
  auto fwd = sink.lines();
  ASSERT_EQ(fwd.size(), 3u);
  EXPECT_EQ(fwd[0].y2, 256 - 10);
  EXPECT_EQ(fwd[1].colour, kColorMeanCurve);
  EXPECT_EQ(fwd[1].y2, 256 - 5);
  EXPECT_EQ(fwd[2].colour, kColorEnvelope);
  EXPECT_EQ(fwd[2].y2, 256 + 8);  // the signed envelope dips below the zero line
  sink.clear();
  // Reverse curves go down; there is no reverse directional envelope.
  traceEnveloppeNRT(cols.data(), 0, cols.length(), 20, {0, 0}, 1 | 2 | 4, 1, 0);
  auto rev = sink.lines();
  ASSERT_EQ(rev.size(), 2u);
  EXPECT_EQ(rev[0].y2, 256 + 12);
  EXPECT_EQ(rev[1].y2, 256 + 6);
  sink.clear();
  // Bit 2 alone gives the mean curve alone.
  traceEnveloppeRT(cols.data(), 0, cols.length(), 20, {0, 0}, 2, 1, 0, 0);
  EXPECT_EQ(sink.lines().size(), 1u);
}

TEST_F(Envelopes, HalfHeightHalvesAndHighValuesAreHeldAt255) {
  set(colw::kFwdHeight, 0, 40, 301);
  set(colw::kFwdMean, 0, 40, 41);
  traceEnveloppeRT(cols.data(), 10, cols.length(), 20, {0, 0}, 1 | 2, 2, 1, 0);
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 2u);
  // At half height the base line of 10 counts once; at full height it counts twice.
  const int y0 = 128 - 10;
  // 301 is held at 255 and then halved to 127; halving first would give 150. The odd 41 becomes
  // 20.
  EXPECT_EQ(lines[0].y2, y0 - 127);
  EXPECT_EQ(lines[1].y2, y0 - 20);
  sink.clear();
  traceEnveloppeRT(cols.data(), 10, cols.length(), 20, {0, 0}, 1, 2, 0, 0);
  // This is -19, above the top of the image: the limit applies to the height of the curve, not to
  // its place on the screen.
  EXPECT_EQ(sink.lines().at(0).y2, 256 - 20 - 255);
}

TEST_F(Envelopes, ColumnsBeforeTheTableOrPastItDrawNothing) {
  // `lines` is the number of segments expected. In the last case columns 38 and 39 exist, yet
  // nothing is drawn because c = 40 is outside the table.
  struct Case {
    int c, n, mask;
    size_t lines;
  } cases[] = {
      {3, 2, 1, 0},   // c - 2n < 0
      {4, 2, 1, 1},   // first column that has two groups
      {3, 2, 2, 1},   // the mean needs only c - n
      {1, 2, 2, 0},
      {40, 1, 3, 0},  // past the table
  };
  for (const Case& c : cases) {
    sink.clear();
    traceEnveloppeRT(cols.data(), 0, cols.length(), c.c, {0, 0}, c.mask, c.n, 0, 0);
    EXPECT_EQ(sink.lines().size(), c.lines) << "c " << c.c << " mask " << c.mask;
  }
}

TEST_F(Envelopes, EmboliCurvesHaveA24BitColourAndTheirScale) {
  set(colw::kEmboliFwd, 0, 40, 12);
  set(colw::kEmboliRev, 0, 40, 60);
  // Base line 10: the zero line is 20 pixels above the image bottom.
  traceEnveloppeRT(cols.data(), 10, cols.length(), 20, {0, 0}, 0, 1, 0, 1);
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 2u);
  // The mask is 0, so both lines are emboli curves, the forward one first.
  const int y0 = 256 - 20;
  for (const DrawCall& l : lines) {
    EXPECT_EQ(l.colour, 0x27B088u);
    EXPECT_EQ(l.colour & 0xFF000000u, 0u);
    EXPECT_EQ(l.width, 2);
  }
  // 12 x 32 / 20 is 19 in whole pixels, within the image and so not held.
  EXPECT_EQ(lines[0].y2, y0 - 12 * 32 / 20);
  EXPECT_EQ(lines[1].y2, y0 + 20);  // 60 x 32 / 20 = 96, held at the image bottom
  sink.clear();
  flag_resol_monit_OK = 1;
  traceEnveloppeRT(cols.data(), 10, cols.length(), 20, {0, 0}, 0, 1, 0, 1);
  // The same 12 now rises 64 pixels, since the flag changes the divisor from 20 to 6.
  EXPECT_EQ(sink.lines().at(0).y2, y0 - 12 * 32 / 6);
  sink.clear();
  traceEnveloppeNRT(cols.data(), 10, cols.length(), 20, {0, 0}, 0, 1, 0);  // reverse tracer: none
  EXPECT_TRUE(sink.lines().empty());
}

}  // namespace
