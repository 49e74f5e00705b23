/*
 * Defines the storage behind the widget tables; being globals without initializers, all entries
 * start null and stay so until filled.
 */
#include "monitor/state/window_tables.h"

PtWidget_t* ptTrendIndex[4];
PtWidget_t* ptTrendZoom[4];
PtWidget_t* ptNumericFloatIndex[4];
PtWidget_t* ptNumericFloatMin[4];
PtWidget_t* ptNumericFloatMax[4];
PtWidget_t* ptLabelTrendIndexScale[20];

PtWidget_t* ptLabelIndice[16];
PtWidget_t* ptLabelIndiceN[16];

PtWidget_t* ptPaneInputIndex[4];
PtWidget_t* ptProgressInput[4];
PtWidget_t* ptLabelInputMin[4];
PtWidget_t* ptLabelInputMax[4];
PtWidget_t* ptLabelInputValue[4];
