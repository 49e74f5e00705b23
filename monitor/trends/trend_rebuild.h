// The global trend rebuilt from the stored spectra of a frozen recording
// (so that new trend indices or settings apply to the whole of it), its
// confirmation and progress dialogs, and the clicks on the global trend.
#pragma once
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"

extern int flag_redraw;           // 1 once the rebuild is confirmed
extern PtModalCtrl_t modalctrl;   // the confirmation's nested wait

// Seconds a point of the global trend so that `seconds` fit its 300 points.
int getTrendSpeed(int seconds);
// Rebuilds tab_trend of the four slots over the whole recording, sets
// trend_time and trend_speed and redraws the global curves. Returns the
// number of buffer pairs that could not be read (one alert says so).
int redrawTrendGlobalSpectrumFrozen(PtWidget_t* parent);
// Moves the display to the second under x on the global trend.
void gotoPointingTime(int x);
void launchMsgConfigRecordMonit();
int launchMsgRedrawTrendZone();

int on_redrawTrendZone(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_confirmTrendRedraw(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_cancelTrendRedraw(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
