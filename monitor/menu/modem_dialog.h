// The M-mode parameters dialog "dialogParamModeM" as it opens: the gain,
// zoom, noise threshold and pulse counts in use, and the palette limits
// they give; and its way out by Escape.
#pragma once
#include "platform/gui/ap_runtime.h"

// Set-up: the fields from the M-mode settings and the active gate's probe.
int fillParamModeM(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The two palette fields from the gain and threshold the dialog shows.
int showCurrentSeuilPalette(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Closes the dialog without storing, shows the configuration again and
// gives the window back. Bound to no control: the rebuild reprograms the
// board without starting it, which would leave a live window stopped;
// Escape takes the Cancel way out instead.
int exitDialogModeM(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerModeMDialogCallbacks();
