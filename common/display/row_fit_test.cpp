/*
 * Draws numbered rows through the row fitting into a recording sink and checks which source row
 * landed on each drawn row.
 */
#include "common/display/row_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/display/recording_sink.h"

namespace {

// An image of `h` rows, each row's bytes its own number (mod 256), with
// `pad` bytes past the `w` drawn ones.
std::vector<uint8_t> numberedRows(int w, int h, int pad) {
  std::vector<uint8_t> image(size_t(w + pad) * size_t(h));
  // The padding bytes are 0xEE, so a copy that used the wrong row stride would bring them into the
  // drawn pixels.
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w + pad; ++x) image[size_t(r) * size_t(w + pad) + size_t(x)] = uint8_t(x < w ? r : 0xEE);
  return image;
}

TEST(RowFit, EachDrawnRowShowsTheImageRowAtItsPlace) {
  // Covers shrinking, stretching (100 on 150) and equal heights, where the image goes straight
  // through. With 512 rows the row numbers wrap at 256, hence the cast in the comparison.
  struct Case {
    int w, h, pad, rows;
  } cases[] = {{3, 256, 2, 216}, {2, 512, 0, 432}, {18, 256, 18, 216}, {4, 256, 0, 256}, {5, 100, 1, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " rows on " << c.rows);
    const std::vector<uint8_t> image = numberedRows(c.w, c.h, c.pad);
    display::RecordingSink sink;
    display::drawPaletteImageOnRows(sink, image.data(), 7, 9, c.w, c.h, c.w + c.pad, c.rows);
    const auto drawn = sink.images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x1, 7);
    EXPECT_EQ(drawn[0].y1, 9);
    EXPECT_EQ(drawn[0].x2, c.w);
    ASSERT_EQ(drawn[0].y2, c.rows);
    for (int r = 0; r < c.rows; ++r)
      for (int x = 0; x < c.w; ++x)
        ASSERT_EQ(drawn[0].pixels[size_t(r) * size_t(c.w) + size_t(x)], uint8_t(r * c.h / c.rows)) << r << "," << x;
  }
}

}  // namespace
