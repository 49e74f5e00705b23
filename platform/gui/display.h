// The display: where the 1024 x 768 screen frame buffer is shown. One small
// interface with a backend per target (an SDL2 window, a headless frame
// buffer, a recorder for tests); widgets and the loop never see which.
#pragma once
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/pt_types.h"

namespace gui {

class Display {
 public:
  virtual ~Display() = default;
  virtual const char* name() const = 0;
  // Shows the given rectangle of the screen buffer.
  virtual void present(cairo_surface_t* screen, const PhRect_t& r) = 0;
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

// Records every presented rectangle; tests read them.
class RecorderDisplay : public Display {
 public:
  const char* name() const override { return "recorder"; }
  void present(cairo_surface_t*, const PhRect_t& r) override { rects.push_back(r); }
  bool poll(PhEvent_t&) override { return false; }
  std::vector<PhRect_t> rects;
};

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// The display in use: chosen at first use (TCD_HEADLESS=1 forces the
// headless one; otherwise an SDL2 window when a display can be opened).
Display& display();
void setDisplay(std::unique_ptr<Display> d);

}  // namespace gui
