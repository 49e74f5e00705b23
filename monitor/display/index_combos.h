// The display-parameter dialog `indices_courbe_aff`: its set-up fills the
// four index combos with the catalogue rows that suit the active gate,
// shows the curve, unit and spectrum settings, and keeps a copy of the
// spectrum parameters so the dialog can be cancelled.
#pragma once
#include "common/processing/param_spectre.h"
#include "common/records/gate_records.h"
#include "platform/gui/ap_runtime.h"

// The spectrum parameters as the dialog found them.
extern ParamSpectre CurrentParamSpectreInit;

int displayIndiceInCombo(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void addIndice_in_ComboDopp(const DoppGate& gate);
// The boxes show the gate's four chosen indices (once their lists are filled).
void showChosenIndices(const DoppGate& gate);
void setCurrentParamSpectre(const ParamSpectre& param, int gain);
