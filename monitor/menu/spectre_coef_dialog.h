// The envelope coefficient dialog dialog_spectre: coefficients A, X and S
// of the envelope detection.
#pragma once
#include "platform/gui/ap_runtime.h"

int fillParamSpectre(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The validate button stores the three fields; the other way out stores nothing.
int on_ParamSpectreOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
