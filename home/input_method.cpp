/*
 * Brings the on-screen input window back by sending an unhide event to the region id stored in the
 * configuration file.
 */
#include "home/input_method.h"

#include <cstdio>

#include "platform/config/pxconfig.h"

void unhideCpimBrix() {
  int rid = 0;
  if (!PxConfigOpen("/home/config/fileInit.cfg", PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return;
  }
  PxConfigReadInt("cpimBrix", "rid", 0, &rid);
  PxConfigClose();
  // A missing entry reads as the default 0 and ends here, so no event is sent without a region.
  if (rid < 1) return;
  std::printf("send event to rid= %d\n", rid);
  PhWindowEvent_t event{};
  event.event_f = Ph_WM_HIDE;
  event.state_f = Ph_WM_EVSTATE_UNHIDE;
  event.rid = rid;
  PtForwardWindowEvent(&event);
}

int on_keyboard(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  unhideCpimBrix();
  return Pt_CONSUME;
}
