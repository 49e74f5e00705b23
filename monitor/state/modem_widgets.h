// Widgets of the M-mode pane, filled when the pane is built and cleared
// when it is destroyed (initWidgetPointerModeM). Per unit u: entry u; per
// gate: entry 2u + k, gate k of the unit.
#pragma once
#include "platform/gui/pt_widget.h"

extern PtWidget_t* ptPaneModeM;
extern PtWidget_t* ptRawPaletteModeM;
extern PtWidget_t* ptButtonTrend;
extern PtWidget_t* ptLabelSeuilAffineModeMMin;
extern PtWidget_t* ptLabelSeuilAffineModeMMax;
extern PtWidget_t* ptLabelMsgSpeedLimitations;
extern PtWidget_t* ptLabelMsgFilterValue;
extern PtWidget_t* ptRawModeM[2];
extern PtWidget_t* ptLabelModeMTitle[2];
extern PtWidget_t* ptPaneScaleDepthM[2];
extern PtWidget_t* ptGridDepthM[2];
extern PtWidget_t* ptRawDepthModeM[2];
extern PtWidget_t* ptLineDepthModeM[2];
// The nine depth labels of each scale, top to bottom: ptLabelDepthM[k][u] (ptLabelDepth0 .. 8 of each scale).
extern PtWidget_t* ptLabelDepthM[9][2];
extern PtWidget_t* ptSliderDepthM[4];
extern PtWidget_t* ptRectDepthM[4];

// Clears every pointer above.
void initWidgetPointerModeM();
