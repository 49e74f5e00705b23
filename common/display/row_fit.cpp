/*
 * Picks source rows by proportion, without blending, and sends the sink one tightly packed image.
 */
#include "common/display/row_fit.h"

#include <cstring>
#include <vector>

#include "common/display/draw_sink.h"

namespace display {

void drawPaletteImageOnRows(DrawSink& sink, const uint8_t* pixels, int x, int y, int w, int h, int bpl, int rows) {
  if (rows == h || w <= 0 || h <= 0 || rows <= 0) {
    if (w > 0 && h > 0) sink.drawPaletteImage(pixels, x, y, w, h, bpl);
    return;
  }
  std::vector<uint8_t> fitted(size_t(w) * size_t(rows));
  // Division rounds down, so the index stays below h: with 100 rows on 150, row 149 shows row 99.
  // The 64-bit product cannot overflow.
  for (int r = 0; r < rows; ++r)
    std::memcpy(&fitted[size_t(r) * size_t(w)], pixels + size_t(int64_t(r) * h / rows) * size_t(bpl), size_t(w));
  sink.drawPaletteImage(fitted.data(), x, y, w, rows, w);
}

}  // namespace display
