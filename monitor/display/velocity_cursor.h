// The velocity-measurement cursor of each spectrum pane: a horizontal line
// over the spectrum with its slider and the velocity (or frequency) it
// reads, set from the slider, from a drag of the line, or by the keys; and
// the hiding of every cursor while the board acquires.
#pragma once
#include "platform/gui/ap_runtime.h"

extern int flag_slider;  // 1 while the cursors are moved out of sight

// The cursor of gate g at slider value `value` (0..128): the line, the text
// "(value - baseline) x velocity per step", the slider; stored as the
// gate's cursor position.
void moveSliderSpeedValue(int g, int value);
// The line and text of gate g at `value`, the text left as it is.
void moveGroupSlider(int g, int value);
// The text of gate g's cursor at slider value `value`.
void cursorSpeedText(int g, int value, char* text, int size);
// Mode 1 moves every used gate's slider, text and line 2000 pixels up, out
// of sight; mode 0 brings them back. Nothing when already so. 0.
int moveHorizontalCursorInOut(int mode);
// One widget n x 2000 pixels up (n negative: down).
void moveWidgetInOut(PtWidget_t* widget, int n);
// The slider value of a cursor line whose top is `lineTop`, over a spectrum
// whose top is `rawTop`, in layout `layout`; clamped to 0..127.
int cursorValueAtHeight(int rawTop, int lineTop, int layout);

// Slider of a pane moved: while frozen the cursor follows.
int on_sliderMove(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Press on a cursor line: a drag inside its spectrum pane.
int on_dragCursorSpeedValue(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// End of that drag: the line at the drop, the active gate's cursor value from its height.
int on_endDraggingCursorSpeedValue(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void adjustCursorSpeedValue(PtWidget_t* line);
