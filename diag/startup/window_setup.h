// Set-up functions of tcddiag's two start windows: the Doppler window
// `doppler` (live protocol, or archive with vessel files) and the review
// window `presentation` (archive without vessel files).
#pragma once
#include "diag/labels/index_labels.h"
#include "diag/state/window_state.h"
#include "platform/gui/ap_runtime.h"

// Before realizing only: refuses the window (Pt_END) for an archive without
// vessel files; else sets the window up and launches the current vessel.
int initDoppler(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Before realizing only: builds the review of an archive without vessel
// files; refuses the window otherwise.
int initPresentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
