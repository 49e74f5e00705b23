// What OK (and Enter) of the analog-input dialog `config_analog_IO` do:
// read the four rows into the input records, rebuild the derived input
// entries, rescale the input bars and the trends, and close.
#pragma once
#include "platform/gui/ap_runtime.h"

int on_ParamInputOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeyInputIndices(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void saveParamInputIndex();
