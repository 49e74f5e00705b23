#include "platform/gui/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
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

// A write to the dead server's socket raises SIGPIPE, whose default action
// ends the process at once, without a word: caught instead, the write fails
// and Xlib calls the handler above. A caught signal, unlike an ignored one,
// is back to its default in the programs started from here.
void writeToAClosedPeer(int) {}

void catchPipeSignal() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction caught {};
  caught.sa_handler = writeToAClosedPeer;
  sigemptyset(&caught.sa_mask);
  caught.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &caught, nullptr);
}

}  // namespace

void setDisplayLostHandler(DisplayLostHandler handler) { lost_handler = handler; }

bool displayLost() { return lost.load(); }

void watchXConnection() {
  catchPipeSignal();
  XSetIOErrorHandler(connectionBroken);
}

}  // namespace gui
