// Window-manager events a program forwards for another program's window
// (the input method's window, found by its region id). There is no window
// manager of separate processes here: forwarding is logged and does nothing.
#pragma once

struct PhWindowEvent_t {
  unsigned long event_f;  // Ph_WM_...
  unsigned long state_f;  // Ph_WM_EVSTATE_...
  long rid;               // region of the window concerned
  short input_group;
};

constexpr unsigned long Ph_WM_HIDE = 0x0040;
constexpr unsigned long Ph_WM_EVSTATE_HIDE = 0;
constexpr unsigned long Ph_WM_EVSTATE_UNHIDE = 1;

// Writes "PtForwardWindowEvent event 0x.. state .. rid .." to standard
// error; 0, or -1 without an event.
int PtForwardWindowEvent(const PhWindowEvent_t* event);
