#include "common/display/draw_sink.h"

namespace display {
namespace {

// Draws nothing: the target of a program that has no screen yet.
class NullSink final : public DrawSink {
 public:
  int setPalette(const uint32_t*, int) override { return 0; }
  void setStrokeColor(uint32_t) override {}
  void setStrokeWidth(int) override {}
  void drawLine(int, int, int, int) override {}
  void drawPaletteImage(const uint8_t*, int, int, int, int, int) override {}
  void flush() override {}
};

}  // namespace

DrawSink& defaultDrawSink() {
  static NullSink sink;
  return sink;
}

}  // namespace display
