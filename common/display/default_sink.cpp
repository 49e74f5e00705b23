/*
 * Forwards each drawing call to the matching call of the widget layer and hands out the one
 * instance that does so. The object has no fields: colour, width and palette live in the current
 * draw context and hold for the lines that follow.
 */
#include "common/display/draw_sink.h"

#include "platform/gui/pg_draw.h"

namespace display {
namespace {

// The program's target: the widget layer's current draw context.
class PgSink final : public DrawSink {
 public:
  int setPalette(const uint32_t* colours, int count) override {
    return PgSetPalette(colours, 0, 0, short(count), Pg_PALSET_SOFT, 0);
  }
  void setStrokeColor(uint32_t colour) override { PgSetStrokeColor(colour); }
  void setStrokeWidth(int width) override { PgSetStrokeWidth(width); }
  void drawLine(int x1, int y1, int x2, int y2) override { PgDrawILine(x1, y1, x2, y2); }
  void drawPaletteImage(const uint8_t* pixels, int x, int y, int w, int h, int bpl) override {
    // The widget layer takes 16-bit positions and sizes, so the values must fit these types.
    const PhPoint_t pos{short(x), short(y)};
    const PhDim_t size{static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
    PgDrawImage(pixels, Pg_IMAGE_PALETTE_BYTE, &pos, &size, bpl, 0);
  }
  void flush() override { PgFlush(); }
};

}  // namespace

DrawSink& defaultDrawSink() {
  // Built on the first call, so it is ready even for callers that run during static
  // initialisation.
  static PgSink sink;
  return sink;
}

}  // namespace display
