/*
 * Holds the M-mode pane's widget pointers and resets them together, so that none is left pointing
 * at a destroyed widget. A pointer added here needs its reset in initWidgetPointerModeM too.
 */
#include "monitor/state/modem_widgets.h"

PtWidget_t* ptPaneModeM;
PtWidget_t* ptRawPaletteModeM;
PtWidget_t* ptButtonTrend;
PtWidget_t* ptLabelSeuilAffineModeMMin;
PtWidget_t* ptLabelSeuilAffineModeMMax;
PtWidget_t* ptLabelMsgSpeedLimitations;
PtWidget_t* ptLabelMsgFilterValue;
PtWidget_t* ptRawModeM[2];
PtWidget_t* ptLabelModeMTitle[2];
PtWidget_t* ptPaneScaleDepthM[2];
PtWidget_t* ptGridDepthM[2];
PtWidget_t* ptRawDepthModeM[2];
PtWidget_t* ptLineDepthModeM[2];
PtWidget_t* ptLabelDepthM[9][2];
PtWidget_t* ptSliderDepthM[4];
PtWidget_t* ptRectDepthM[4];

void initWidgetPointerModeM() {
  ptPaneModeM = ptRawPaletteModeM = ptButtonTrend = nullptr;
  ptLabelSeuilAffineModeMMin = ptLabelSeuilAffineModeMMax = nullptr;
  ptLabelMsgSpeedLimitations = ptLabelMsgFilterValue = nullptr;
  for (int u = 0; u < 2; ++u) {
    ptRawModeM[u] = ptLabelModeMTitle[u] = ptPaneScaleDepthM[u] = nullptr;
    ptGridDepthM[u] = ptRawDepthModeM[u] = ptLineDepthModeM[u] = nullptr;
    // The table goes by label first, then unit, so this clears column u of all nine rows.
    for (auto& row : ptLabelDepthM) row[u] = nullptr;
  }
  // These have four entries, one per gate, hence a loop apart from the units'.
  for (int g = 0; g < 4; ++g) ptSliderDepthM[g] = ptRectDepthM[g] = nullptr;
}
