// The wait dialog of a video export from the Doppler window: the Doppler
// window is blocked, with the wait cursor, while the dialog is up.
#pragma once
#include "platform/gui/ap_runtime.h"

// Set-up of `dialog_waitMPEG`: blocks `doppler` and keeps the block for
// unblockWindow.
int blockWindow(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Ends the block taken by blockWindow (nothing when none is held).
void unblockWindow();
void registerWaitMpegCallbacks();
