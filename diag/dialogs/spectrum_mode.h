// The no-spectrum choice of the display dialog: envelopes only, refused
// while no envelope is chosen; the spectrum's own controls are greyed while
// it holds. Widgets are looked up by name in the open dialog.
#pragma once
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_types.h"

// -1 when the no-spectrum toggle is set and no envelope toggle is, else 0.
int testModeNoSpectrumOK();
// The warning over the display dialog.
void launchMsgNoEnvSelected();
// 1 disables the controls that only act on a drawn spectrum, 0 enables them.
void showActiveParamSpectre(int disabled);
// Callback of the no-spectrum toggle.
int showModeSpectrum(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void registerSpectrumModeCallbacks();
