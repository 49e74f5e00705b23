// The depth gap dialog `Set_Gap_Depth` ("Gap - Multigate"): the distance
// between the two gates of the active gate's probe, shown in millimetres
// and kept in depth steps. A gap outside the probe's depth limits keeps
// the dialog open and changes nothing.
#pragma once
#include "platform/gui/ap_runtime.h"

// The gap button of a pane: opens the dialog outside an archive review,
// while live, for a gate with a linked gate.
int on_changeGap(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int fillDepthGap(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK (PtButtonOkSetGap) applies, any other button cancels.
int on_SetGap(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Enter applies as OK does.
int hotkeySetGap(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The field's millimetres as depth steps, checked and applied; 0 when
// applied, -1 when refused.
int saveSetDepthGap();
// Millimetres to whole depth steps and back.
int gapStepsOfMillimetres(double mm, float stepMm);
double gapMillimetresOfSteps(int steps, float stepMm);
