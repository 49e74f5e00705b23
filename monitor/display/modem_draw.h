// What each M-mode widget of the monitoring window shows: the live sweep
// during acquisition and replay, a frozen page of the ordered ring, an
// event's window; and the geometry the depth controls read.
#pragma once
#include "common/display/draw_sink.h"
#include "monitor/state/draw_state.h"
#include "platform/gui/pt_widget.h"


// Pixel columns of an M-mode image: 334 beside a second unit, else 800.
int getRawWideModeM(int bilateral);
// The shallowest depth step of the probe on the unit's first gate.
int minDepthOfUnitModeM(int unit);
// One live column of the unit at the M-mode sweep position (every
// speedDopp-th column only).
void drawSpectreModeM(int c, int unit);
// The M-mode page of a unit from the ordered ring (c clamped as in
// displayData; in configuration 3 the narrower image ends with the page),
// and the unit's event window; displayDataModeM returns the clamped c.
int displayDataModeM(int c, int unit, display::DrawPoint origin);
void displayDataEventModeM(int c, int unit, display::DrawPoint origin);
// Draw function of the M-mode widgets (ptRawModeM).
void rawDrawModeM(PtWidget_t* widget, PhTile_t* damage);
// Damages the unit's M-mode widget, when the pane is built.
void damageModeMWidget(int unit);

// y of the M-mode pane in the window, y of a unit's image in the pane, and
// the image's x in the window minus 1 (45 without the widget).
int getOffsetPaneModeM();
int getOffsetRawModeM(int unit);
int getInitRawWideModeM(int unit);
