/*
 * Draws spectral columns into a recording sink and checks the place, size and bytes of each image
 * that comes out. The columns hold a ramp, so the byte expected at a pixel is plain arithmetic on
 * its bin and column numbers, modulo 256. The page tests rely on a shared image buffer and on
 * global resolution state, which the fixture prepares before each test. The column form test at
 * the end needs neither and works on bare arrays.
 */
#include "common/display/spectre_image.h"

#include <gtest/gtest.h>

#include "common/display/column_forms.h"
#include "common/display/recording_sink.h"
#include "common/display/test_columns.h"

namespace {

using display::DrawCall;
using display::RecordingSink;
using display::TestColumns;

class SpectreImage : public ::testing::Test {
 protected:
  void SetUp() override {
    createBuffImageDraw(800);
    // This flag and the resolutions below are globals that a test may change; without the reset,
    // tracking switched on in one test would reach the next.
    flag_resol_monit_OK = 0;
    for (auto& r : resol_M1) r = 0;
  }
  void TearDown() override { destroyBuffImageDraw(); }
  RecordingSink sink;
  // Refers to the sink, so it must be declared after it: members are destroyed in reverse order,
  // and the redirection has to end while the sink still exists.
  display::ScopedDrawSink scoped{sink};
};

// Column k: bin i holds (i + k) mod 256, so a pixel tells which column and bin it came from.
TestColumns rampColumns(int length) {
  TestColumns cols(length);
  for (int k = 0; k < length; ++k)
    for (int i = 0; i < 256; ++i) cols[k].bins[i] = uint8_t(i + k);
  // Built in place or moved, which keeps the vectors' storage, so the pointers in the table stay
  // valid. A copy would have a table pointing into the source's columns.
  return cols;
}

// In half height row r shows bin 255 - 2r: row 1 is bin 253 and row 127 is bin 1.
TEST_F(SpectreImage, LiveColumnPutsBin255OnTopAndHalvesInHalfHeight) {
  TestColumns cols = rampColumns(1);
  traceSpectre(cols[0].bins, 0, {10, 20}, 0, 0, 0);
  traceSpectre(cols[0].bins, 0, {11, 20}, 0, 0, 1);
  auto images = sink.images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].x1, 10);
  EXPECT_EQ(images[0].x2, 1);
  EXPECT_EQ(images[0].y2, 256);
  EXPECT_EQ(images[0].pixels[0], 255);
  EXPECT_EQ(images[0].pixels[255], 0);
  EXPECT_EQ(images[1].y2, 128);
  EXPECT_EQ(images[1].pixels[0], 255);
  EXPECT_EQ(images[1].pixels[1], 253);
  EXPECT_EQ(images[1].pixels[127], 1);
  EXPECT_EQ(sink.calls.back().kind, DrawCall::Flush);
}

TEST_F(SpectreImage, LiveColumnTurnsWhiteOnAResolutionChangeOnlyWhenTracked) {
  TestColumns cols = rampColumns(1);
  resol_M1[2] = 3;
  // Slot 2 remembers resolution 3. This untracked call with 4 must leave it there, or the next
  // call with 3 would itself count as a change and turn white.
  traceSpectre(cols[0].bins, 4, {0, 0}, 0, 2, 0);  // not tracked
  flag_resol_monit_OK = 1;
  traceSpectre(cols[0].bins, 3, {0, 0}, 0, 2, 0);  // same resolution
  traceSpectre(cols[0].bins, 4, {0, 0}, 0, 2, 0);  // changed
  auto images = sink.images();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].pixels[10], 245);
  EXPECT_EQ(images[1].pixels[10], 245);
  EXPECT_EQ(images[2].pixels, std::vector<uint8_t>(256, 255));
}

TEST_F(SpectreImage, PageTakesTheFirstColumnOfEachGroup) {
  TestColumns cols = rampColumns(3000);
  // With a step of 3 the 800 pixels span columns 100 to 2497, so the 3000 columns do not cut the
  // page. Pixel (1, 17) is bin 238 of column 103: 341 mod 256 = 85.
  traceSpectreImg(cols.data(), 100, 1, 3, cols.length(), {45, 28}, 800, 0);
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  const DrawCall& img = images[0];
  EXPECT_EQ(img.x1, 45);
  EXPECT_EQ(img.y1, 28);
  EXPECT_EQ(img.x2, 800);
  EXPECT_EQ(img.y2, 256);
  // Pixel (x, r) = bin 255 - r of column 100 + 3x.
  for (int x : {0, 1, 799})
    for (int r : {0, 17, 255})
      EXPECT_EQ(img.pixels[r * 800 + x], uint8_t(255 - r + 100 + 3 * x)) << x << "," << r;
  // The buffer itself holds the page, row length = width.
  EXPECT_EQ(imgBuffDrawSpectre256[1][17 * 800 + 1], uint8_t(255 - 17 + 103));
}

TEST_F(SpectreImage, HalfHeightPageHasEveryOtherBin) {
  TestColumns cols = rampColumns(400);
  traceSpectreImg(cols.data(), 0, 0, 1, cols.length(), {0, 0}, 334, 1);
  const DrawCall img = sink.images().at(0);
  EXPECT_EQ(img.x2, 334);
  EXPECT_EQ(img.y2, 128);
  EXPECT_EQ(img.pixels[5 * 334 + 7], uint8_t(255 - 10 + 7));
}

TEST_F(SpectreImage, PageShorterThanTheTableEndDrawsOnlyItsColumns) {
  TestColumns cols = rampColumns(1600);
  // From column 1000 only 600 of the 1600 columns remain, fewer than the 800 pixels asked for.
  traceSpectreImg(cols.data(), 1000, 0, 1, cols.length(), {0, 0}, 800, 0);
  EXPECT_EQ(sink.images().at(0).x2, 600);
}

TEST_F(SpectreImage, ReviewImageInHalfHeightDrawsOnlyTheFilledHalf) {
  TestColumns cols = rampColumns(800);
  // Stale content from an earlier full-width image.
  std::fill(imgBuffDrawSpectre256[1], imgBuffDrawSpectre256[1] + 800 * 256, 0xAA);
  // Half height also takes every other column, so 512 columns from 288 to 799 give 256 pixels.
  traceSpectreImgDIAG(cols.data(), 288, 0, 800, {5, 6}, 512, 1);
  const DrawCall img = sink.images().at(0);
  EXPECT_EQ(img.x2, 256);
  EXPECT_EQ(img.y2, 128);
  // The bins shown are odd and the columns even, so a ramp byte is odd here and cannot equal 0xAA
  // by chance; that value could only be stale content.
  for (uint8_t p : img.pixels) ASSERT_NE(p, 0xAA);
  // Pixel (x, r) = bin 255 - 2r of column 288 + 2x.
  EXPECT_EQ(img.pixels[3 * 256 + 4], uint8_t(255 - 6 + 288 + 8));
  EXPECT_EQ(sink.calls.back().kind, DrawCall::Flush);

  sink.clear();
  traceSpectreImgDIAG(cols.data(), 700, 0, 800, {0, 0}, 512, 0);  // full height, cut by the end
  EXPECT_EQ(sink.images().at(0).x2, 100);
  EXPECT_EQ(sink.images().at(0).y2, 256);
}

TEST_F(SpectreImage, ColumnsOutsideTheTableAreNeverRead) {
  TestColumns cols = rampColumns(10);
  // Columns -2 to 9 make the 12 pixels: a start before the table is kept as empty columns, while
  // the right side stops at the table's length.
  traceSpectreImg(cols.data(), -2, 0, 1, cols.length(), {0, 0}, 800, 0);
  const DrawCall img = sink.images().at(0);
  EXPECT_EQ(img.x2, 12);
  EXPECT_EQ(img.pixels[0], 0);                     // column -2: empty
  EXPECT_EQ(img.pixels[2], uint8_t(255 + 0));      // column 0
  traceSpectreImg(cols.data(), 0, 0, 1, cols.length(), {0, 0}, 5000, 0);  // wider than the buffer
  EXPECT_EQ(sink.images().back().x2, 10);
}

TEST_F(SpectreImage, ResolutionChangeLine) {
  showResolutionChange({30, 40});
  auto lines = sink.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].colour, 0xFEFEFEu);
  EXPECT_EQ(lines[0].width, 1);
  EXPECT_EQ(lines[0].x1, 30);
  EXPECT_EQ(lines[0].x2, 30);
  EXPECT_EQ(lines[0].y2 - lines[0].y1, 256);
}

// At p 64 the half values h[0] to h[127] fill bins 64 to 191 in order. At p 74 h[0] to h[117] stay
// in bins 64 to 181 and the last ten go below them, h[118] = 236 in bin 54 up to h[127] = 254 in
// bin 63. At p 54 the first ten go above instead, up to h[9] = 18 in bin 200.
TEST(ColumnForms, HalfColumnAndHighSpeedCompaction) {
  uint8_t col[256], half[128];
  for (int i = 0; i < 256; ++i) col[i] = uint8_t(i);
  setColonneSpectre128(col, half);
  EXPECT_EQ(half[0], 0);
  EXPECT_EQ(half[127], 254);

  // h[k] = (2k + 2k + 1) / 2 = 2k.
  struct Case {
    int p, bin, expected;
  } cases[] = {
      {64, 63, 0},  {64, 64, 0},   {64, 191, 254}, {64, 192, 0},
      {74, 64, 0},  {74, 181, 234}, {74, 182, 0},  {74, 54, 236}, {74, 63, 254}, {74, 53, 0},
      {54, 74, 20}, {54, 190, 252}, {54, 191, 0}, {54, 200, 18}, {54, 201, 0},
      {-100, 0, 0}, {300, 255, 0},  // far positions stay inside the column
  };
  for (const Case& c : cases) {
    // The compaction rewrites the column in place, so each case needs a fresh ramp.
    for (int i = 0; i < 256; ++i) col[i] = uint8_t(i);
    computeBuffSpectreHS(col, c.p);
    EXPECT_EQ(col[c.bin], c.expected) << "p " << c.p << " bin " << c.bin;
  }
}

}  // namespace
