// The Doppler window's snapshot button: its screen captured as the
// examination's snapshot image, and the review opened in its snapshot view.
#pragma once
#include "platform/gui/ap_runtime.h"

// Captures the Doppler window's screen area into ImgSnapshot; 1, or -1
// (the previous picture kept) when it cannot be read.
int saveImageSnapshot();
// The Doppler window's snapshot button: the screen captured, the vessel
// stored, the review opened in its snapshot view.
int on_previewSnapshot(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
