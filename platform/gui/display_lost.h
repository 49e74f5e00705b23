// The display server going away under a running program (the X server
// stopped, its connection broken): nothing can be shown or read from it any
// more, and the library's own reaction, exit(), would run the static
// destructors while the program's threads still use what they free. The
// program registers how it ends instead, as its quiet exit does.
#pragma once

namespace gui {

// Runs once, on the thread that found the display gone (the GUI thread,
// holding the library lock), once the display is inert: it must end the
// process by PtExit and neither draw nor wait for input. Without a handler,
// or after one that returned, the process ends with status 1, by _exit.
using DisplayLostHandler = void (*)();
void setDisplayLostHandler(DisplayLostHandler handler);

// True once the display is gone: the window shows nothing and reads no input.
bool displayLost();

// The SDL window's display: a broken X connection ends as above (SDL's X
// connection is the process's Xlib, whose I/O error handler is one for all),
// also when the program's first word to the dead server is a write.
void watchXConnection();

}  // namespace gui
