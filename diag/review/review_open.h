// The review window opened over the Doppler window, and the end of the
// walk's hand-over to it.
#pragma once
#include "platform/gui/ap_runtime.h"

// Opens the review window over the Doppler window.
void openPresentation();
// Set-up of the review window opened from the Doppler window: its contents
// before realizing, the end of the hand-over after.
int on_presentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
