// Where the spectrum tracers draw: the current draw context of the GUI
// thread. The program's target forwards to the widget layer's drawing
// calls; tests put a recorder in its place and check the calls made.
#pragma once
#include <cstdint>

namespace display {

struct DrawPoint {
  int x, y;
};

class DrawSink {
 public:
  virtual ~DrawSink() = default;
  // Loads `count` palette entries from entry 0; the result of the load.
  virtual int setPalette(const uint32_t* colours, int count) = 0;
  virtual void setStrokeColor(uint32_t colour) = 0;
  virtual void setStrokeWidth(int width) = 0;
  virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
  // A palette-index image of w x h pixels at (x, y), rows `bpl` bytes apart.
  virtual void drawPaletteImage(const uint8_t* pixels, int x, int y, int w, int h, int bpl) = 0;
  virtual void flush() = 0;
};

// The current target. Until another is set it is the program's default.
DrawSink& drawSink();
// Sets the current target (nullptr: back to the default); returns the previous one.
DrawSink* setDrawSink(DrawSink* sink);
// The program's own target.
DrawSink& defaultDrawSink();

// Sets a target for one scope.
class ScopedDrawSink {
 public:
  explicit ScopedDrawSink(DrawSink& sink) : previous_(setDrawSink(&sink)) {}
  ~ScopedDrawSink() { setDrawSink(previous_); }
  ScopedDrawSink(const ScopedDrawSink&) = delete;
  ScopedDrawSink& operator=(const ScopedDrawSink&) = delete;

 private:
  DrawSink* previous_;
};

}  // namespace display
