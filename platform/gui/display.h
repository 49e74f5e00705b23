// The display: where the 1024 x 768 screen frame buffer is shown. One small
// interface with a backend per target (an SDL2 window, a headless frame
// buffer, a recorder for tests); widgets and the loop never see which.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/pt_types.h"

namespace gui {

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* name() const = 0;
  // Shows the given rectangles of the screen buffer, nothing else.
  virtual void present(cairo_surface_t* screen, const std::vector<PhRect_t>& rects) = 0;
  // The display's refresh period: nothing is shown more often.
  virtual int64_t frameNs() const { return 1'000'000'000 / 60; }
  // Next input event of the display (keys, pointer); false when none.
  virtual bool poll(PhEvent_t& ev) = 0;
  // Puts the program's window in front with the keyboard focus. Without a
  // window manager nobody else does: the focus of a program that ended is
  // otherwise lost, not handed back.
  virtual void takeFocus() {}
};

std::unique_ptr<Display> makeHeadlessDisplay();
// nullptr when no SDL2 window can be opened.
std::unique_ptr<Display> makeSdlDisplay(int w, int h);

// Records the rectangles of every present, one list a present; tests read them.
class RecorderDisplay : public Display {
 public:
  const char* name() const override { return "recorder"; }
  void present(cairo_surface_t*, const std::vector<PhRect_t>& rects) override { frames.push_back(rects); }
  bool poll(PhEvent_t&) override { return false; }
  std::vector<std::vector<PhRect_t>> frames;
};

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// The display in use: chosen at first use (TCD_HEADLESS=1 forces the
// headless one; otherwise an SDL2 window when a display can be opened).
Display& display();
void setDisplay(std::unique_ptr<Display> d);

}  // namespace gui
