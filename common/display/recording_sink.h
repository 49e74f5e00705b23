// A draw target that keeps every call, for tests: lines with the colour and
// width in force, palette images with a copy of their pixels.
#pragma once
#include <cstdint>
#include <vector>

#include "common/display/draw_sink.h"

namespace display {

struct DrawCall {
  enum Kind { Palette, Line, Image, Flush };
  Kind kind = Flush;
  uint32_t colour = 0;  // stroke colour (Line)
  int width = 0;        // stroke width (Line)
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line ends; Image: x1, y1 origin, x2 = w, y2 = h
  std::vector<uint8_t> pixels;         // Image rows, w bytes each
  std::vector<uint32_t> palette;       // Palette entries
};

class RecordingSink final : public DrawSink {
 public:
  int setPalette(const uint32_t* colours, int count) override {
    DrawCall c;
    c.kind = DrawCall::Palette;
    c.palette.assign(colours, colours + count);
    calls.push_back(std::move(c));
    return 0;
  }
  void setStrokeColor(uint32_t colour) override { colour_ = colour; }
  void setStrokeWidth(int width) override { width_ = width; }
  void drawLine(int x1, int y1, int x2, int y2) override {
    DrawCall c;
    c.kind = DrawCall::Line;
    c.colour = colour_;
    c.width = width_;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    calls.push_back(std::move(c));
  }
  void drawPaletteImage(const uint8_t* pixels, int x, int y, int w, int h, int bpl) override {
    DrawCall c;
    c.kind = DrawCall::Image;
    c.x1 = x, c.y1 = y, c.x2 = w, c.y2 = h;
    for (int r = 0; r < h; ++r) c.pixels.insert(c.pixels.end(), pixels + r * bpl, pixels + r * bpl + w);
    calls.push_back(std::move(c));
  }
  void flush() override { calls.push_back(DrawCall{}); }

  std::vector<DrawCall> lines() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Line) out.push_back(c);
    return out;
  }
  std::vector<DrawCall> images() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.kind == DrawCall::Image) out.push_back(c);
    return out;
  }
  void clear() { calls.clear(); }

  std::vector<DrawCall> calls;

 private:
  uint32_t colour_ = 0;
  int width_ = 1;
};

}  // namespace display
