// The envelope-output switch of the monitoring window (PtButtonActivateIO
// and its indicator PtGridEnvOutput), present only with the analog option.
#pragma once
#include "platform/gui/ap_runtime.h"

// Switches the output on or off and keeps the choice; nothing without the option.
int on_activateEnvOutput(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Shows the output state; without the option the switch is inert and out of sight.
void showModeEnvOutput();
// Moves the switch and its indicator 2000 pixels to the left.
void moveGroupAnalogOutsideScreen();
