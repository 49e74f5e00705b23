#include "platform/gui/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace gui {

namespace {

std::atomic<DisplayLostHandler> lost_handler{nullptr};
std::atomic<bool> lost{false};

// Xlib's I/O error handler: it must not return, or Xlib calls exit().
int connectionBroken(::Display* x) {
  // An X call made while ending comes back here: nothing more can be done.
  if (lost.exchange(true)) _exit(1);
  std::printf("X connection to %s broken: the display is lost\n", x ? DisplayString(x) : "?");
  std::fflush(stdout);
  if (const DisplayLostHandler handler = lost_handler.load()) handler();
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void setDisplayLostHandler(DisplayLostHandler handler) { lost_handler = handler; }

bool displayLost() { return lost.load(); }

void watchXConnection() { XSetIOErrorHandler(connectionBroken); }

}  // namespace gui
