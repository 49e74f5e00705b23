/*
 * Defines the shared M-mode depth-scale widget pointers, null at program start.
 */
#include "monitor/display/modem_widgets.h"

PtWidget_t* ptSliderDepthM[4];
PtWidget_t* ptRectDepthM[4];
PtWidget_t* ptPaneScaleDepthM[2];
