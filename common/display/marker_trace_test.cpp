/*
 * Checks the marker arrows by recording the draw calls and comparing them with coordinates worked
 * out by hand. A RecordingSink is made the current sink through ScopedDrawSink, the drawing code
 * runs, and arrows() sorts the recorded lines back into one Arrow per marker. The Markers tests
 * plant flags, distances and heights in a 100-column table and read the arrows in drawing order:
 * systolic peak, end of beat, then flow start.
 */
#include "common/display/marker_trace.h"

#include <gtest/gtest.h>

#include "common/display/palette.h"
#include "common/display/recording_sink.h"
#include "common/display/test_columns.h"

namespace {

using display::DrawCall;
using display::RecordingSink;
using display::TestColumns;

// One drawn arrow: its outline and shape lines, recognised by the outline
// colour that starts each arrow.
struct Arrow {
  std::vector<DrawCall> outline, shape;
  uint32_t colour() const { return shape.empty() ? 0 : shape[0].colour; }
  // The arrow's point before the 2-pixel lift (types 1 to 3 start at it).
  int x() const { return outline.at(0).x1; }
  int y() const { return outline.at(0).y1 + 2; }
};

// A new arrow opens at each change from shape lines back to outline lines, so this relies on the
// outline being drawn before the shape.
std::vector<Arrow> arrows(const RecordingSink& sink) {
  std::vector<Arrow> out;
  // Starts true so that the first outline line opens an arrow; otherwise out.back() would be
  // called on an empty vector.
  bool inShape = true;
  for (const DrawCall& l : sink.lines()) {
    const bool outline = l.colour == kColorArrowOutline;
    if (outline && inShape) out.emplace_back();
    inShape = !outline;
    (outline ? out.back().outline : out.back().shape).push_back(l);
  }
  return out;
}

TEST(Arrows, ShapesAndDirections) {
  RecordingSink sink;
  display::ScopedDrawSink scoped(sink);
  traceFleche({50, 100}, 0xFF0300, 1, 1);
  auto a = arrows(sink);
  ASSERT_EQ(a.size(), 1u);
  // Lifted 2 pixels; for direction +1 the offsets go up (d = -1).
  ASSERT_EQ(a[0].outline.size(), 2u);
  EXPECT_EQ(a[0].outline[0].width, 1);
  EXPECT_EQ(a[0].outline[0].x1, 50);
  // 100 less the lift of 2; the head then ends at 98 - 4 = 94.
  EXPECT_EQ(a[0].outline[0].y1, 98);
  EXPECT_EQ(a[0].outline[0].x2, 52);
  EXPECT_EQ(a[0].outline[0].y2, 94);
  ASSERT_EQ(a[0].shape.size(), 3u);
  EXPECT_EQ(a[0].shape[0].width, 2);
  EXPECT_EQ(a[0].shape[0].colour, 0xFF0300u);
  EXPECT_EQ(a[0].shape[0].y1, 97);  // shaft (0, d) .. (0, 10d)
  EXPECT_EQ(a[0].shape[0].y2, 88);

  sink.clear();
  traceFleche({50, 100}, 0x00FF00, 2, -1);
  a = arrows(sink);
  ASSERT_EQ(a[0].outline.size(), 3u);
  EXPECT_EQ(a[0].outline[0].width, 5);
  EXPECT_EQ(a[0].outline[0].x2, 43);
  EXPECT_EQ(a[0].outline[0].y2, 98 + 7);  // pointing the other way
  EXPECT_EQ(a[0].shape.size(), 3u);

  sink.clear();
  traceFleche({50, 100}, 0xFFFF00, 4, 1);  // the event arrow
  a = arrows(sink);
  ASSERT_EQ(a[0].outline.size(), 2u);
  // The event outline begins one pixel below the lifted point, 98 + 1, and ends at 98 + 2.
  EXPECT_EQ(a[0].outline[0].y1, 99);
  EXPECT_EQ(a[0].outline[0].y2, 100);
  ASSERT_EQ(a[0].shape.size(), 3u);
  EXPECT_EQ(a[0].shape[0].y1, 98);
  EXPECT_EQ(a[0].shape[0].y2, 110);
  EXPECT_EQ(a[0].shape[1].x2, 55);
  EXPECT_EQ(a[0].shape[1].y2, 102);
}

class Markers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The forward markers take their colours from getColorRed and getColorGreen and the tests
    // expect fixed values, so the palettes are set up the same way before each test.
    flag_wrgb = 0;
    buildPalettes();
  }
  TestColumns cols{100};
  // Must be declared before `scoped`, which refers to it: members are built in this order and
  // destroyed in reverse.
  RecordingSink sink;
  display::ScopedDrawSink scoped{sink};
};

TEST_F(Markers, ForwardBeatGetsSystolicAndEndOfBeatArrows) {
  ColonneSpectre& beat = cols[60];
  beat.w(colw::kFwdBeatFlag) = 1;
  beat.w(colw::kFwdSysDist) = 12;  // peak at column 48
  beat.w(colw::kFwdEndDist) = 30;  // end at 60 - 30 - 2 = 28 (a multiple of 2)
  cols[48].w(colw::kFwdHeight) = 90;
  cols[28].w(colw::kFwdHeight) = 20;
  // Column 29 belongs to the same group as 28, and its larger height, 25, has to win.
  cols[29].w(colw::kFwdHeight) = 25;
  // Base line 30, full height: ybase = top + 256 - 60.
  traceMarker(cols.data(), 30, cols.length(), 60, {400, 10}, 2, 0, 0);
  auto a = arrows(sink);
  ASSERT_EQ(a.size(), 2u);
  const int ybase = 10 + 256 - 60;
  EXPECT_EQ(a[0].colour(), 0xFF0300u);
  EXPECT_EQ(a[0].x(), 400 - 6);
  EXPECT_EQ(a[0].y(), ybase - 90);
  EXPECT_EQ(a[1].colour(), 0x80FC38u);
  EXPECT_EQ(a[1].outline[0].width, 5);
  // 30 columns at 2 a pixel are 15 pixels, plus the one pixel that traceBeat adds.
  EXPECT_EQ(a[1].x(), 400 - (15 + 1));
  EXPECT_EQ(a[1].y(), ybase - 25);
}

TEST_F(Markers, ReverseBeatInHalfHeightWithTheToFlowMarker) {
  ColonneSpectre& beat = cols[50];
  beat.w(colw::kRevBeatFlag) = 1;
  beat.w(colw::kRevSysDist) = 10;
  beat.w(colw::kRevEndDist) = 20;
  beat.w(colw::kRevSysMinusFlow) = 4;
  cols[40].w(colw::kRevHeight) = 81;
  // 50 - 20 - 1 = 29 is the end column; its height of 40 must not show in the result, because
  // `toProbe` sets it to 0.
  cols[29].w(colw::kRevHeight) = 40;
  // Half height, base line 30: ybase = top + 257 - 158.
  traceMarkerN(cols.data(), 30, cols.length(), 50, {200, 0}, 1, 1, 1);
  auto a = arrows(sink);
  ASSERT_EQ(a.size(), 3u);
  const int ybase = 257 - 158;
  EXPECT_EQ(a[0].colour(), 0xFF0000u);
  // Reverse heights go down the screen, so the height is added to ybase.
  EXPECT_EQ(a[0].y(), ybase + 40);  // 81 halved
  EXPECT_EQ(a[1].colour(), 0x00FF00u);
  EXPECT_EQ(a[1].y(), ybase);  // a TO probe puts the end of the beat on the zero line
  EXPECT_EQ(a[1].x(), 200 - 21);
  EXPECT_EQ(a[2].colour(), kColorFlowMarker);
  EXPECT_EQ(a[2].x(), 200 - 4);
  EXPECT_EQ(a[2].y(), ybase);
}

TEST_F(Markers, OffsetsBeforeColumnZeroWrapToTheTableEnd) {
  cols[5].w(colw::kFwdBeatFlag) = 1;
  cols[5].w(colw::kFwdSysDist) = 10;  // column -5 -> 95
  cols[5].w(colw::kFwdEndDist) = 2;
  cols[95].w(colw::kFwdHeight) = 77;
  traceMarker(cols.data(), 0, cols.length(), 5, {0, 0}, 1, 0, 0);
  auto a = arrows(sink);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].y(), 256 - 77);
}

TEST_F(Markers, NothingWithoutABeatOrOutsideTheTable) {
  // Only the value 1 counts as a beat. The calls below also try columns 100 and -1, just past
  // either end of the table.
  cols[10].w(colw::kFwdBeatFlag) = 2;
  traceMarker(cols.data(), 0, cols.length(), 10, {0, 0}, 1, 0, 0);
  traceMarker(cols.data(), 0, cols.length(), 100, {0, 0}, 1, 0, 0);
  traceMarker(cols.data(), 0, cols.length(), -1, {0, 0}, 1, 0, 0);
  EXPECT_TRUE(sink.calls.empty());
}

}  // namespace
