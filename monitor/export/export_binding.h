// The export dialog in the monitoring program: the preview's Export button
// (and F5) opens it with its set-up, and the dialog runs this program's
// writers.
#pragma once
#include "platform/gui/ap_runtime.h"

// Set-up of dialog_export: modal, filled over the preview page when it is
// shown, else over the monitoring window.
int on_ExportInit(PtWidget_t* window, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Registers the dialog's callbacks and this program's writers.
void registerExportCallbacks();
