// Set-up function of the TO parameters dialog `Patient_TO` (see README.md in
// this folder): the dialog and its resource come with the display parameter
// dialogs.
#pragma once
#include "platform/gui/ap_runtime.h"

int fillParamTO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
