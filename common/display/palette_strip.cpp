#include "common/display/palette_strip.h"

#include <cstdint>

#include "common/display/draw_sink.h"
#include "common/display/palette.h"
#include "common/display/row_fit.h"
#include "platform/gui/pg_draw.h"

namespace {

constexpr int kStripW = 36;        // the spectrum strip
constexpr int kStripModeMW = 18;   // the M-mode strip

// Row r holds index 255 - r; narrower strips use the left of each row.
const uint8_t* stripImage() {
  static const auto image = [] {
    static uint8_t pixels[kStripW * 256];
    for (int r = 0; r < 256; ++r)
      for (int x = 0; x < kStripW; ++x) pixels[r * kStripW + x] = uint8_t(255 - r);
    return pixels;
  }();
  return image;
}

// One index a row from the canvas's top, or, `fitted`, the 256 indices
// spread over the canvas's height.
void drawStrip(PtWidget_t* widget, PhTile_t* damage, int width, bool fitted) {
  PtSuperClassDraw(PtBasic, widget, damage);
  PgDefaultGC(nullptr);
  PhRect_t canvas;
  PtCalcCanvas(widget, &canvas);
  const int rows = fitted ? canvas.lr.y - canvas.ul.y + 1 : 256;
  display::drawPaletteImageOnRows(display::drawSink(), stripImage(), canvas.ul.x, canvas.ul.y, width, 256, kStripW,
                                  rows);
}

}  // namespace

void drawPalette(PtWidget_t* widget, PhTile_t* damage) {
  setPaletteSpectre(0);
  drawStrip(widget, damage, kStripW, false);
}

void rawDrawPaletteModeM(PtWidget_t* widget, PhTile_t* damage) {
  setPaletteMMode();
  // The strip stands beside the M-mode images and spans their height, from
  // the top index at its first row to index 0 at its last.
  drawStrip(widget, damage, kStripModeMW, true);
}
