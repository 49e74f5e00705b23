// Set-up functions of tcddiag's two start windows: the Doppler window
// `doppler` (live protocol, or archive with vessel files) and the review
// window `presentation` (archive without vessel files).
#pragma once
#include "platform/gui/ap_runtime.h"

// Index value labels of the Doppler window: forward, reverse, and the same
// for the contralateral vessel.
extern PtWidget_t* ptLabelIndice[6];
extern PtWidget_t* ptLabelIndiceN[6];
extern PtWidget_t* ptLabelIndiceVaV[6];
extern PtWidget_t* ptLabelIndiceVaVN[6];
// Answer of the board's firmware version command.
extern int flag_error_386;
extern int externalInput;

// Before realizing only: refuses the window (Pt_END) for an archive without
// vessel files; else sets the window up and launches the current vessel.
int initDoppler(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Before realizing only: builds the review of an archive without vessel
// files; refuses the window otherwise.
int initPresentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
