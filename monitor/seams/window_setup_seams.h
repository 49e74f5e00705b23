// Set-up of the monitoring window (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

extern int flag_error_386;  // firmware version word read at the live start

// Until the monitoring window is built, its set-up does the logic of a live
// start: before realizing, the board's initial state and the configuration's
// layout; after realizing, acquisition starts. The default configuration
// starts as the configuration dialog would preselect and accept it.
int init4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
