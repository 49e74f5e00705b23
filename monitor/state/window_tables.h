// Widget tables of the monitoring window outside the spectrum panes: the
// trend zone (one entry per trend slot) and the analog-input module (one
// entry per input). Display and control code reaches these widgets only
// through them; monitor/window/window_widgets.h fills them.
#pragma once
#include "platform/gui/pt_widget.h"

extern PtWidget_t* ptTrendIndex[4];             // whole-recording trend of each slot
extern PtWidget_t* ptTrendZoom[4];              // last minute of each slot
extern PtWidget_t* ptNumericFloatIndex[4];      // each slot's scale field
extern PtWidget_t* ptNumericFloatMin[4];        // none in this window: always null
extern PtWidget_t* ptNumericFloatMax[4];
extern PtWidget_t* ptLabelTrendIndexScale[20];  // 5 scale labels per slot, slot 0 first

// Per gate x 4 index slots: forward and reverse index value labels.
extern PtWidget_t* ptLabelIndice[16];
extern PtWidget_t* ptLabelIndiceN[16];

extern PtWidget_t* ptPaneInputIndex[4];  // level pane of each analog input
extern PtWidget_t* ptProgressInput[4];
extern PtWidget_t* ptLabelInputMin[4];
extern PtWidget_t* ptLabelInputMax[4];
extern PtWidget_t* ptLabelInputValue[4];
