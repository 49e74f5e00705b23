// Scrolling the frozen spectra: while a monitoring is recorded the trend
// time moves and the half-ring pair that holds it is shown; otherwise the
// first column of the page moves inside the ring. Steps count pixel
// columns, each speedDopp ring columns wide; the display clamps the result.
#pragma once
#include "platform/gui/ap_runtime.h"

void scrollLeft(int n);
void scrollRight(int n);
// One ring (12000 columns x speed) back or on.
void scrollHome();
void scrollEnd();
// Recording: the whole recording back or on; otherwise as scrollHome/scrollEnd.
void scrollFullHome();
void scrollFullEnd();

// The four scroll buttons of the window (PtButtonShiftLeft, PtButtonShiftRight,
// PtButtonShiftHome, PtButtonShiftEnd); continue for any other widget.
int hotkeyButtonDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
