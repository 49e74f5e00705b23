/*
 * Tests the M-mode code step by step, then as whole live and page images caught by a
 * RecordingSink. Each test starts from 800-pixel unit images, an empty smoothing memory, the
 * normal view and the table for gain 6 and threshold 20, because all of these are globals that
 * would otherwise carry over. Tests of later steps replace the table by the 0 to 127 ramp, which
 * returns whole magnitudes unchanged, so that the expected levels can be worked out by hand from
 * the smoothing factors alone.
 */
#include "common/display/modem_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/display/recording_sink.h"

namespace {

using display::RecordingSink;

class ModeMImage : public ::testing::Test {
 protected:
  void SetUp() override {
    createBuffImageDrawModeM(800);
    std::memset(buff_h_smooth, 0, sizeof buff_h_smooth);
    flag_visu_modeM = 0;
    setParamAffineModeM(6, 20);
  }
  void TearDown() override {
    destroyBuffImageDrawModeM();
    flag_visu_modeM = 0;
  }
  RecordingSink sink;
  display::ScopedDrawSink scoped{sink};
};

TEST_F(ModeMImage, TransferTableFromGainAndThreshold) {
  // 26 x 108 / 32 = 87 plus 20 is 107, and 20 percent of that is 21 after the fraction is cut.
  EXPECT_EQ(getSeuilAffineModeMMax(6), 107);
  EXPECT_EQ(getSeuilAffineModeMMin(107, 20), 21);
  EXPECT_EQ(getSeuilAffineModeMMax(0), 127);   // 128 held at 127
  EXPECT_EQ(getSeuilAffineModeMMin(107, 150), 107);
  EXPECT_EQ(tableaffineModeM[20], 0);
  EXPECT_EQ(tableaffineModeM[21], 0);           // 21 x 127 / 86 - 31
  // 94.5 - 31 is cut to 63; the 31 is the ramp's own start value, 21 x 127 / 86, already cut to a
  // whole number.
  EXPECT_EQ(tableaffineModeM[64], int(64 * 127 / 86.0 - 31));
  EXPECT_EQ(tableaffineModeM[106], int(106 * 127 / 86.0 - 31));
  EXPECT_EQ(tableaffineModeM[107], 127);
  EXPECT_EQ(tableaffineModeM[127], 127);
  // A threshold that leaves no ramp keeps the table.
  uint8_t before[128];
  std::memcpy(before, tableaffineModeM, 128);
  // 100 percent puts the bottom at the top, 107, and 50 to 50 is just as empty, so neither call
  // may write to the table.
  setParamAffineModeM(6, 100);
  buildTableAffineModeM(50, 50);
  EXPECT_EQ(std::memcmp(before, tableaffineModeM, 128), 0);
  buildTableAffineModeM(0, 127);
  EXPECT_EQ(tableaffineModeM[0], 0);
  EXPECT_EQ(tableaffineModeM[126], 126);
}

TEST_F(ModeMImage, InterpolationAlongDepth) {
  int8_t s[32];
  for (int i = 0; i < 32; ++i) s[i] = int8_t(i * 8 - 100);
  s[31] = 40;  // the last step's own slope is not used
  for (int k : {8, 16}) {
    std::vector<float> out(32 * k);
    interpolationBuffmodeM(s, out.data(), 0, k);
    EXPECT_FLOAT_EQ(out[0], -100);
    EXPECT_FLOAT_EQ(out[1], -100 + 8.0f / k);
    // Three points into step 5: s[5] is -60 and neighbouring samples there differ by 8, so k = 8
    // gives -57 and k = 16 gives -58.5.
    EXPECT_FLOAT_EQ(out[5 * k + 3], s[5] + 3 * 8.0f / k);
    // Step 31 starts again from sample 30; sample 31 enters only through the slope.
    EXPECT_FLOAT_EQ(out[31 * k], s[30]);
    EXPECT_FLOAT_EQ(out[31 * k + 2], s[30] + 2 * (40.0f - s[30]) / k);
  }
}

TEST_F(ModeMImage, VerticalPassesForwardThenBack) {
  float v[4] = {10, 0, 0, 0};
  verticalSmoothingModeM(v, 4);
  EXPECT_FLOAT_EQ(v[1], 8);
  // Three steps of 0.8 from 10: 8, 6.4, 5.12.
  EXPECT_FLOAT_EQ(v[3], 5.12f);
  float b[5] = {0, 0, 0, 0, 10};
  verticalSmoothingModeMBack(b, 5);
  EXPECT_FLOAT_EQ(b[4], 10);   // the start value stays
  EXPECT_FLOAT_EQ(b[3], 8);
  EXPECT_FLOAT_EQ(b[1], 5.12f);
  // The pass stops at index 1, so the 5.12 there does not reach index 0.
  EXPECT_FLOAT_EQ(b[0], 0);    // the first value is not touched
}

TEST_F(ModeMImage, HorizontalMemoryIsPerUnit) {
  float a[2] = {10, -10};
  horizontalSmoothingModeM(a, 2, 0);
  // 0.6 x 10 plus 0.4 x 0 from the empty memory.
  EXPECT_FLOAT_EQ(a[0], 6);
  float b[2] = {10, -10};
  horizontalSmoothingModeM(b, 2, 1);  // unit 1 has its own (empty) memory
  EXPECT_FLOAT_EQ(b[0], 6);
  float c[2] = {0, 0};
  horizontalSmoothingModeM(c, 2, 0);
  // The new value is 0, so what is left is 0.4 x 6 from the first call on unit 0; the call on unit
  // 1 in between must not show.
  EXPECT_FLOAT_EQ(c[0], 2.4f);
  EXPECT_FLOAT_EQ(c[1], -2.4f);
  EXPECT_FLOAT_EQ(buff_h_smooth[0][0], 2.4f);
  EXPECT_FLOAT_EQ(buff_h_smooth[1][0], 6);
}

TEST_F(ModeMImage, SignedTransferAndLevel) {
  buildTableAffineModeM(0, 127);  // identity up to 126
  float v[5] = {50.7f, -50.7f, 0, 300, -300};
  correctionAffineModeM(v, 5);
  // The fraction is cut from the magnitude, so both signs move toward zero: 50.7 to 50 and -50.7
  // to -50.
  EXPECT_FLOAT_EQ(v[0], 50);
  EXPECT_FLOAT_EQ(v[1], -50);
  EXPECT_FLOAT_EQ(v[2], 0);
  EXPECT_FLOAT_EQ(v[3], 127);
  EXPECT_FLOAT_EQ(v[4], -127);
  // The edges of the level: 127 - 127 = 0 is raised to 1, 127 + 128 = 255 is the top, and 137.9 is
  // cut to 137.
  struct { float in; int level; } cases[] = {{0, 127}, {-127, 1}, {-200, 1}, {127, 254}, {128, 255}, {300, 255}, {10.9f, 137}};
  for (auto c : cases) EXPECT_EQ(setOffsetModeM(c.in), c.level) << c.in;
}

TEST_F(ModeMImage, Offsets) {
  EXPECT_EQ(getOffsetModeM(1, 50, 10), 0);
  EXPECT_EQ(getOffsetModeM(0, 5, 10), 0);
  EXPECT_EQ(getOffsetModeM(0, 15, 10), 20);
  EXPECT_EQ(getOffsetModeM(0, 40, 10), 120);
  EXPECT_EQ(getOffsetModeM(0, 40 + 30, 40), 120);
  // 56 x 4 = 224 reaches the limit exactly; the next line's 120 x 4 = 480 is held there.
  EXPECT_EQ(getOffsetModeM(0, 10 + 56, 10), 224);
  EXPECT_EQ(getOffsetModeM(0, 10 + 30 * 4, 10), 224);
  EXPECT_EQ(getOffsetModeM(0, 10 + 30, 10), 120);  // 30 steps: (d - m) x 4
}

// A column of constant samples: after the pipeline every value is the same level.
ColonneModeM constantColumn(int8_t sample, int depth) {
  ColonneModeM c{};
  std::memset(c.data, uint8_t(sample), 32);
  // These two bytes are what the page drawing reads as bytes 32 and 33 of the column: data flag,
  // then depth.
  c.paramModeM[0] = 1;
  c.paramModeM[1] = uint8_t(depth);
  return c;
}

TEST_F(ModeMImage, LiveColumnNormalAndExpanded) {
  buildTableAffineModeM(0, 127);
  ColonneModeM c = constantColumn(100, 0);
  // Normal: 256 values from byte 2 o, two depth values a row.
  traceSpectreModeM(c.data, {5, 7}, 1, 40, 0, 1);
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x1, 5);
  EXPECT_EQ(images[0].y1, 7);
  EXPECT_EQ(images[0].x2, 2);
  EXPECT_EQ(images[0].y2, 512);
  const std::vector<uint8_t>& px = images[0].pixels;
  // Row 40 starts at byte 80 and the 256 values end at byte 335, so bytes 79 and 336, the
  // neighbours on either side, must still be 0.
  EXPECT_EQ(px[2 * 39 + 1], 0);
  EXPECT_EQ(px[2 * 40], 127 + 60);  // 0.6 x 100 after the first horizontal pass
  EXPECT_EQ(px[2 * 167 + 1], 127 + 60);
  EXPECT_EQ(px[2 * 168], 0);
  // Expanded: 512 values from row 0.
  sink.clear();
  flag_visu_modeM = 1;
  // The new view has twice as many values per column, so the memory is emptied to give 0.6 x 100
  // again.
  std::memset(buff_h_smooth, 0, sizeof buff_h_smooth);
  traceSpectreModeM(c.data, {5, 7}, 1, 0, 1, 1);
  const std::vector<uint8_t> ex = sink.images()[0].pixels;
  EXPECT_EQ(ex[0], 187);
  EXPECT_EQ(ex[511], 187);
  EXPECT_EQ(ex[512], 0);
  // Without data the cleared image is drawn; a disabled call draws nothing.
  sink.clear();
  traceSpectreModeM(c.data, {5, 7}, 0, 0, 1, 1);
  traceSpectreModeM(c.data, {5, 7}, 1, 0, 1, 0);
  const auto cleared = sink.images();
  // One image from two calls: the first has no data but still draws, the second is disabled.
  ASSERT_EQ(cleared.size(), 1u);
  for (uint8_t p : cleared[0].pixels) ASSERT_EQ(p, 0);
}

TEST_F(ModeMImage, PageRowsByOffsetAndColumnsWithoutData) {
  buildTableAffineModeM(0, 127);
  std::vector<ColonneModeM> cols(10);
  cols[0] = constantColumn(-100, 10 + 60);  // (70 - 10) x 4 rows held at 224
  cols[2] = constantColumn(100, 10 + 5);    // offset 20
  // cols[4] holds no data
  std::vector<ColonneModeM*> table;
  for (auto& c : cols) table.push_back(&c);
  // Two table columns a pixel: columns 0, 2, 4, 6 and 8 fill pixels 0 to 4, and pixels 5 to 7 lie
  // past the table.
  traceSpectreModeMImg(table.data(), {100, 50}, 2, int(table.size()), 0, 1, 0, 8, 10);
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x1, 100);
  EXPECT_EQ(images[0].x2, 8);
  EXPECT_EQ(images[0].y2, 256);
  auto at = [&](int x, int r) { return images[0].pixels[r * 8 + x]; };
  EXPECT_EQ(at(0, 223), 0);
  EXPECT_EQ(at(0, 224), 127 - 60);
  EXPECT_EQ(at(0, 255), 127 - 60);
  // Column 2 meets the memory of column 0: 0.6 x 100 + 0.4 x -60 = 36.
  EXPECT_EQ(at(1, 19), 0);
  EXPECT_EQ(at(1, 20), 127 + 36);
  // The run from row 20 has 128 rows, so 147 is its last.
  EXPECT_EQ(at(1, 147), 127 + 36);
  EXPECT_EQ(at(1, 148), 0);
  for (int r = 0; r < 256; ++r) ASSERT_EQ(at(2, r), 0) << r;  // no data
  for (int r = 0; r < 256; ++r) ASSERT_EQ(at(5, r), 0) << r;  // past the table
  // Expanded: every row from the top, every second value.
  sink.clear();
  flag_visu_modeM = 1;
  // Unit 1 has an empty memory, so -100 gives -60 again. The depth of 70 has no effect in this
  // view, and a table length of 1 fills pixel column 0 only.
  traceSpectreModeMImg(table.data(), {0, 0}, 1, 1, 1, 1, 0, 4, 10);
  const auto ex = sink.images()[0];
  EXPECT_EQ(ex.pixels[0 * 4], 127 - 60);
  EXPECT_EQ(ex.pixels[255 * 4], 127 - 60);
}
}  // namespace
