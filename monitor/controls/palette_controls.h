// Display gain, noise threshold and palette thresholds of the spectra:
// how the received bins map to colours. Display only: no board command.
#pragma once
#include "platform/gui/ap_runtime.h"

// The active gate's display gain (0..32): its transfer table, its gauge.
void changeGain(int gain);
// The gain gauge of a pane clicked: the gain under the pointer.
int on_changeGain(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The noise threshold field: every used gate's table, the palette labels.
int on_changeNoiseThreshold(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The palette cursors: their labels show the stored thresholds and the
// active gate's table is rebuilt between them.
int on_moveCursorPalette(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// A threshold label beside its cursor, `offset` pixels above the bar's bottom.
void moveLabelSeuilAffine(PtWidget_t* label, int offset);
// A threshold label's text "%d".
void moveSliderSeuilAffine(PtWidget_t* label, int value);
int getSeuilTransfoAffine();
int getSeuilTransfoLog();
// A field flashes as it takes the focus.
int on_getFocus(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Pending drawing goes to the screen now.
void flushDisplay();
