// The preview window as the start window of a snapshot archive.
#pragma once
#include "platform/gui/ap_runtime.h"

// Set-up of the `presentation` window linked at start: it opens only when a
// snapshot archive was opened (Pt_END before realising otherwise).
int initPresentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
