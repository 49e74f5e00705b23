// Set-up of the monitoring window by start mode: before it is realised the
// board's initial state and the configuration's panes, after it the first
// decision of the program (configuration dialog, patient parameters,
// acquisition, or the presentation of an archive).
#pragma once
#include "platform/gui/ap_runtime.h"

extern int flag_error_386;  // firmware version word read at a live start

// The window's set-up function; 0 at both calls.
int init4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Every gate's gain gauge tops at 32; reviewing an archive blocks the filter controls.
void setPtProgressValue();
// First byte of each of the four gate records to 0.
void initDefaultDopplerParameters();
// The reminder to lower the emission power for a long recording.
void launchMsgReducePower();
