#include "common/display/palette_strip.h"

#include <cstdint>

#include "common/display/draw_sink.h"
#include "common/display/palette.h"
#include "platform/gui/pg_draw.h"

namespace {

constexpr int kStripW = 36;

// Row r holds index 255 - r.
const uint8_t* stripImage() {
  static const auto image = [] {
    static uint8_t pixels[kStripW * 256];
    for (int r = 0; r < 256; ++r)
      for (int x = 0; x < kStripW; ++x) pixels[r * kStripW + x] = uint8_t(255 - r);
    return pixels;
  }();
  return image;
}

}  // namespace

void drawPalette(PtWidget_t* widget, PhTile_t* damage) {
  setPaletteSpectre(0);
  PtSuperClassDraw(PtBasic, widget, damage);
  PgDefaultGC(nullptr);
  PhRect_t canvas;
  PtCalcCanvas(widget, &canvas);
  display::drawSink().drawPaletteImage(stripImage(), canvas.ul.x, canvas.ul.y, kStripW, 256, kStripW);
}
