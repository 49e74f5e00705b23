// The analog inputs dialog `config_analog_IO` as it opens, filled from the
// four input records, and the clicks on the input panes of the monitoring
// window that lead to it.
#pragma once
#include "platform/gui/ap_runtime.h"

// The dialog's fields of input n (0..3), bound when it opens.
extern PtWidget_t* ptTextNameInput[4];
extern PtWidget_t* ptTextUnitInput[4];
extern PtWidget_t* ptNumericFloatInputMin[4];
extern PtWidget_t* ptNumericFloatInputMax[4];
extern PtWidget_t* ptNumericFloatCalib[4];
extern PtWidget_t* ptNumericFloatOffset[4];
extern PtWidget_t* ptNumericFloatPrecision[4];

// Set-up: over the blocked monitoring window, each row from its input.
int fillDialogAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Release on an input pane, not during a replay: a double click opens the
// dialog, a single click shows or hides that input's trend.
int on_dialogParamAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerAnalogIODialogCallbacks();
