#include "home/seams.h"

#include "home/home_globals.h"
#include "home/launch.h"

int on_edit_Proto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONSUME; }

int newProto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // A new monitoring configuration is made by tcdmonitor itself; the
  // protocol editor of the diagnostic mode is not wired yet.
  if (mode_ondix == MODE_MONITORING) launchWinMonitoring("new config", 0);
  return Pt_CONSUME;
}

int onDelProto(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONSUME; }
int on_keyboard(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONSUME; }
int on_openMenuDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONSUME; }
