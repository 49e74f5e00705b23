// Widgets of the M-mode depth scales that the active gate highlights; the
// M-mode pane builder fills them (entry 2u + k: unit u, gate k of the unit).
#pragma once
#include "platform/gui/pt_widget.h"

extern PtWidget_t* ptSliderDepthM[4];
extern PtWidget_t* ptRectDepthM[4];
extern PtWidget_t* ptPaneScaleDepthM[2];
