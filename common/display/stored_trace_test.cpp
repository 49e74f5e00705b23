/*
 * Fills chosen words of an empty stored vessel, traces it into a recording sink and compares the
 * recorded lines with positions worked out by hand. The fixture owns the column bytes and the
 * pointer table that the traced functions receive. Expected heights follow from the zero line, 256
 * - 2b below the origin in full height, with forward values going up from it and reverse values
 * down. Tests that trace more than once clear the sink in between, because the lines pile up.
 */
#include "common/display/stored_trace.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/display/palette.h"
#include "common/display/recording_sink.h"

namespace {

using display::DrawCall;
using display::RecordingSink;

// 800 stored columns of 296 bytes, as a vessel keeps them.
class StoredTrace : public ::testing::Test {
 protected:
  // The table points into the byte vector, which therefore must not be resized afterwards. 296
  // bytes hold words 0 to 147, enough for the highest word used here, 137.
  StoredTrace() : bytes(kStoredColumns * 296, 0), table(kStoredColumns) {
    for (int i = 0; i < kStoredColumns; ++i) table[i] = &bytes[i * 296];
  }
  // Stores the low byte first, as the traced code reads it: 300 becomes 0x2C, then 0x01.
  void set(int col, int word, int value) {
    bytes[col * 296 + 2 * word] = uint8_t(value);
    bytes[col * 296 + 2 * word + 1] = uint8_t(value >> 8);
  }
  // Keeps the lines of one marker colour and of width 2; each arrow leaves three of these, so the
  // size of the result tells how many arrows were drawn.
  std::vector<DrawCall> linesOf(uint32_t colour) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : sink.lines())
      if (c.colour == colour && c.width == 2) out.push_back(c);
    return out;
  }
  std::vector<uint8_t> bytes;
  std::vector<const uint8_t*> table;
  RecordingSink sink;
  display::ScopedDrawSink scoped{sink};
};

// Third case: 40 + 2 x 20 = 80 gives 256 - 80 = 176, and 250 + 40 is held at 255, which gives 1.
// In half height the distances are halved, 216 to 108 and 156 to 78.
TEST_F(StoredTrace, ForwardCurvesAddTwiceTheBaselineClampAndHalve) {
  struct Case {
    int half, white, b, prev, cur;
    int y1, y2;  // expected, origin y 10
  };
  const Case cases[] = {
      {0, 0, 0, 40, 100, 10 + 216, 10 + 156},  // full height, baseline 0: zero line at the bottom
      {1, 0, 0, 40, 100, 10 + 108, 10 + 78},   // half height, step back two columns
      {0, 1, 20, 40, 250, 10 + 176, 10 + 1},   // 250 + 40 clamped to 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half * 100 + c.white * 10 + c.b);
    sink.clear();
    // Half height joins column 300 to column 298, so the earlier value has to be stored two
    // columns back.
    const int d = c.half ? 2 : 1;
    set(300 - d, 129, c.prev);
    set(300, 129, c.cur);
    traceEnveloppeImagePres(table.data(), 1, c.b, 300, {50, 10}, c.white, c.half);
    auto lines = sink.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, c.white ? kColorEnvelopeWhiteBg : kColorEnvelopeDarkBg);
    EXPECT_EQ(lines[0].width, 2);
    EXPECT_EQ(lines[0].x1, 49);
    EXPECT_EQ(lines[0].x2, 50);
    EXPECT_EQ(lines[0].y1, c.y1);
    EXPECT_EQ(lines[0].y2, c.y2);
  }
}

TEST_F(StoredTrace, CurveSelectionWordsAndColours) {
  set(10, 129, 10), set(10, 130, 20), set(10, 131, 30);
  set(11, 129, 11), set(11, 130, 21), set(11, 131, 31);
  // Each word holds its own value, so a curve read from the wrong word would end at the wrong
  // height. The lines come out in the order of the bits.
  traceEnveloppeImagePres(table.data(), 1 | 2 | 4, 0, 11, {0, 0}, 0, 0);
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].y2, 256 - 11);
  EXPECT_EQ(lines[1].y2, 256 - 21);
  EXPECT_EQ(lines[1].colour, kColorStoredSecondCurve);
  EXPECT_EQ(lines[2].y2, 256 - 31);
  EXPECT_EQ(lines[2].colour, kColorEnvelopeDarkBg);

  sink.clear();
  traceEnveloppeImagePres(table.data(), 0, 0, 11, {0, 0}, 0, 0);  // no curve chosen
  traceEnveloppeImagePres(table.data(), 1, 0, 1, {0, 0}, 0, 0);   // i - d not above 0
  // In half height the step back is 2, so column 2 would start from column 0 and is refused just
  // like column 1 in full height.
  traceEnveloppeImagePres(table.data(), 1, 0, 2, {0, 0}, 0, 1);
  EXPECT_TRUE(sink.lines().empty());
}

TEST_F(StoredTrace, ReverseCurvesGoBelowTheZeroLineWithoutBaselineAdded) {
  set(19, 135, 30), set(20, 135, 300);  // 300 clamped to 255
  set(19, 136, 5), set(20, 136, 6);
  // With b 10 the zero line is at 236: 30 ends up at 266, and 300, held at 255, at 491.
  traceEnveloppeImagePresN(table.data(), 1 | 2 | 4, 10, 20, {100, 0}, 1, 0);
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 2u);  // bit 2 has no reverse curve
  EXPECT_EQ(lines[0].colour, kColorEnvelopeWhiteBg);
  EXPECT_EQ(lines[0].y1, 30 + 256 - 20);
  EXPECT_EQ(lines[0].y2, 255 + 256 - 20);
  EXPECT_EQ(lines[1].colour, kColorStoredSecondCurve);
  EXPECT_EQ(lines[1].y2, 6 + 256 - 20);
}

TEST_F(StoredTrace, ForwardMarkersFromTheStartColumn) {
  set(288, 133, 100);  // first kind at the first column of the image
  set(400, 134, 50);   // second kind
  set(100, 133, 70);   // before the image with start mode 1
  // Start mode 1 puts column 288 at x 5 and skips column 100. Column 400 lies 112 columns further,
  // which is 56 pixels in half height.
  traceMarkerImagePres(table.data(), 10, {5, 20}, 1, 1);
  auto red = linesOf(getColorRed());
  ASSERT_FALSE(red.empty());
  // Arrow of kind 1 pointing up: its shaft starts 3 pixels above the point.
  EXPECT_EQ(red[0].x1, 5);
  EXPECT_EQ(red[0].y1, 20 + (256 - 20 - 100) / 2 - 3);
  EXPECT_EQ(red.size(), 3u);  // one arrow only
  auto green = linesOf(kColorStoredSecondMark);
  ASSERT_EQ(green.size(), 3u);
  EXPECT_EQ(green[0].x1, 5 + (400 - 288) / 2);
  EXPECT_EQ(green[0].y1, 20 + (256 - 20 - 50) / 2 - 2);

  sink.clear();
  // From column 0 both first-kind markers appear, hence six lines. Columns are traced in rising
  // order, so column 100 comes first.
  traceMarkerImagePres(table.data(), 10, {5, 20}, 0, 0);  // whole table, full size
  red = linesOf(getColorRed());
  ASSERT_EQ(red.size(), 6u);
  EXPECT_EQ(red[0].x1, 5 + 100);
  EXPECT_EQ(red[0].y1, 20 + 256 - 20 - 70 - 3);
}

TEST_F(StoredTrace, ReverseMarkersPointDownBelowTheZeroLine) {
  set(300, 137, 40);
  set(310, 128, 60);
  // Start mode 2 also begins at column 288, so columns 300 and 310 fall at x 12 and 22.
  traceMarkerImagePresN(table.data(), 10, {0, 0}, 0, 2);
  auto red = linesOf(getColorRed());
  ASSERT_EQ(red.size(), 3u);
  EXPECT_EQ(red[0].x1, 12);
  EXPECT_EQ(red[0].y1, 40 - 20 + 256 - 1);  // shaft starts just below the point
  auto green = linesOf(kColorStoredSecondMark);
  ASSERT_EQ(green.size(), 3u);
  EXPECT_EQ(green[0].x1, 22);
  EXPECT_EQ(green[0].y1, 60 - 20 + 256 - 2);
}

TEST_F(StoredTrace, MissingColumnsDrawNothing) {
  set(300, 133, 40), set(300, 129, 40), set(299, 129, 40);
  // Only the pointer goes; the words set above remain in the bytes. The segment from 299 to 300
  // needs both columns, so one missing end is enough to drop it.
  table[300] = nullptr;
  traceMarkerImagePres(table.data(), 0, {0, 0}, 0, 0);
  traceEnveloppeImagePres(table.data(), 1, 0, 300, {0, 0}, 0, 0);
  EXPECT_TRUE(sink.lines().empty());
}

}  // namespace
