// The trend zone under the spectra: the zoom curves of one minute (from the
// stored trend seconds while acquiring, recomputed from the displayed
// spectrum columns when frozen), the page and time cursors, the clock of the
// cursor's time of day, and the clicks on the zoom.
#pragma once
#include "platform/gui/ap_runtime.h"

// Runs the eight analysis passes of one display-buffer column (each gate
// forward then reverse). Tests replace it to see the columns a redraw asks
// for; nullptr restores the program's own.
using TrendColumnPass = void (*)(int column);
void setTrendColumnPass(TrendColumnPass pass);
// The eight passes of column c of the ordered display buffer.
void processTrendColumn(int column);

// Zoom, time labels, global index curves and emboli curve from the state.
void redrawTrendZone();
// The four zoom curves (and, frozen, the emboli zoom) of the minute from `column`.
void drawTrendZoom(long column);
void drawTrendZoomSpectrumFrozen();
// The live zoom from second s, without resetting the curves.
void drawTrendZoomAcquisition(int second);
// The 60 live zoom points of slot k from second s (zeros first while fewer
// than 60 seconds are stored).
void liveZoomPoints(int slot, int second, short out[60]);

void moveCursorZoom();
void moveCursorTrend();
// The span [first, end) of points of the page cursor on the zoom.
void zoomCursorSpan(int& first, int& end);

// HHMMSS of `column` of a recording started at `start` (HHMMSS).
int getRealTimeClock(int start, long column);
// The window clock stops at the time it shows (acquisition stopped).
void stopClockTimeMonit();
// The live look of the trend zone: the clock runs, behind its cover when
// the time of day is not shown.
void showWindowLive();

void gotoPointingTimeZoom(int x);
int on_pointingCursorZoom(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
