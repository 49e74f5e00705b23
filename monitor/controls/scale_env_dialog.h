// Calibration of the analog envelope output (Dialog_scale_env): the velocity
// range that maps onto the full output voltage, never below gate 0's range.
#pragma once
#include <string>

#include "platform/gui/ap_runtime.h"

extern int code_scale_resol_keep;  // the code when the dialog opened, restored by Cancel

// Full range of resolution code r in cm/s at gate 0 (truncated), and the
// calibration text "1V <-> %1.1f cm/s" (divisor 2.5 with the signed envelope, else 5).
int scaleEnvRangeCms(int code);
std::string scaleEnvCalibrationText(int code);

int fillScaleEnvCalibration(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Both boxes to item code + 1 and the calibration text.
void updateCurrentScaleEnv(int code);
int on_selectScaleEnv(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// OK keeps the code (refused, with the alert, below gate 0's resolution);
// Cancel restores code_scale_resol_keep. Both write the file and close.
int on_validateScaleEnvCalibration(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void launchMsgErrorCoefNormo();
