// The vessel editor editVaisseau of the monitoring window: name and side of
// the active gate's vessel, chosen from the territories' vessel lists.
#pragma once
#include <cstdint>

#include "platform/gui/ap_runtime.h"

extern uint16_t territoire;             // territories shown in the list
extern char label_no_name_vessel[49];   // the no-name entry ending every list

int fillVesselName(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int affListVaisseau(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_changeTerritory(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_changeSide(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int editVesselSide(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int editComboBoxSide(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int editVesselName(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Name check of the field: at most 48 bytes.
int on_changeLabelVessel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_VesselNameOK(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Enter applies, F1 changes the side, F2 the territory, Escape closes.
int hotkeyEditVaisseau(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Label double click of the monitoring window.
int on_changeVesselName(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

void registerVesselCallbacks();
