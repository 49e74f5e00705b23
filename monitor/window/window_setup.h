// Set-up of the monitoring window by start mode before it is realised: the
// board's initial state and the configuration's panes.
#pragma once
#include "platform/gui/ap_runtime.h"

extern int flag_error_386;  // firmware version word read at a live start

// Before the window is realised (nothing for a snapshot archive): a live
// start resets the board, then the configuration's panes and widgets.
void prepareMonitoringWindow();
// Every gate's gain gauge tops at 32; reviewing an archive blocks the filter controls.
void setPtProgressValue();
// First byte of each of the four gate records to 0.
void initDefaultDopplerParameters();
// The reminder to lower the emission power for a long recording.
void launchMsgReducePower();
