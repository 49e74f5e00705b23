// The analog-input module at the bottom right of the monitoring window: its
// pane built from the `Analog_IO` picture database, the switch from the
// emboli module to it, and the input values, bars and voltage gauges.
#pragma once
#include "platform/gui/ap_runtime.h"

// Analog inputs 0-3: voltage gauges of each sign.
extern PtWidget_t* ptProgressInputPlus[4];
extern PtWidget_t* ptProgressInputMoins[4];
extern PtWidget_t* ptPaneAnalog_IO;

// Builds the analog-input pane at its place in the window.
void setAnalogIOPres();
// Switches the optional module to the analog inputs (menu and button).
int setModuleAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int displayModuleAnalogIO(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The bar and limit labels of input n from its derived entry.
void affScaleInputIndex(int input);
// The value, caption and bar of each input.
void displayInputIndices();
// The voltage gauges back to zero (acquisition stopped).
void clearInputGauges();
