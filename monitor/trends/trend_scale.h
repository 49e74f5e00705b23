// The trend scales: the tick labels and top field of each slot in the trend
// zone, the direction each slot follows, and the scale dialog
// `echelle_indices` that sets scales, alarms, directions and the averaging
// time of the indices.
#pragma once
#include "platform/gui/ap_runtime.h"

void affScaleTrendIndex(int slot);
// The tick label format of a scale min .. max ("%1.2f", "%1.1f", "%1.0f").
const char* scaleTickFormat(double min, double max);
// The step of the dialog's Min and Max fields for a scale span.
double scaleFieldStep(double span);
void showSideTrendIndex();

void openDialogScaleIndex();
int on_dialogScaleIndex(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Value changed in a scale's top field (typed digits applied by Enter or by
// leaving the field): the slot's scale maximum, as the dialog's OK sets it.
int on_changeTrendScaleTop(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int fillScaleIndex(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_changeScaleIndex(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_ScaleIndexOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyScaleIndex(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void saveParamScaleIndex();
void setCurrentScaleTabIndiceSRC();
void setCurrentScaleTabInputIndice();
// Analog-input slot k takes the scales of the trend slots that show input k.
void fillStructInputIndex(int input);
// Consumes the end of a click of the select button so it goes no further.
int stopEventPropagation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
