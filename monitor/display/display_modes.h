// The display-parameter dialog's "no spectrum" mode and affine correction.
#pragma once
#include "platform/gui/photon.h"

// ParamSpectre word 6 (affine correction) from its toggle.
int setTransfoSpectre(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The no-spectrum toggle: refused (alert, toggle cleared) when no envelope
// is selected; otherwise it disables or enables the spectrum controls.
int showModeNoSpectrum(PtWidget_t* toggle);
// -1 when "no spectrum" is chosen without any envelope, else 0.
int testModeNoSpectrumOK();
// 1 disables the spectrum controls, any other value enables them.
void showActiveParamSpectre(int disabled);
void launchMsgNoEnvSelected();
