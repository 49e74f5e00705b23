// The TO parameters dialog Patient_TO: the patient values the TO probe's
// computations need, asked at start-up for a TO probe and from the menu.
#pragma once
#include <cstddef>

#include "platform/gui/ap_runtime.h"

// The current time as "%r", at most 20 characters.
void getTimePressure(char* buffer, size_t size);
int fillParamTO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK (PtButtonValidTO) takes the fields, Cancel keeps the stored values;
// both close and start the acquisition when nothing has been acquired yet.
int on_ParamTO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Opens it live and not recording, outside an archive replay.
int on_dialogParamTO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
