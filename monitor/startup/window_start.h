// The monitoring window's start: its set-up before it is realised, then the
// first decision of the program once it is (configuration dialog, patient
// parameters, acquisition, or the presentation of an archive).
#pragma once
#include "platform/gui/ap_runtime.h"

// The window's set-up function; 0 at both calls.
int init4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
