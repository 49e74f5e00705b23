// The wall filter of the active gate from its pane's filter gauge, the
// filter gauges blocked while frozen, the high-speed switch of the
// resolution, and the save-power toggle.
#pragma once
#include "platform/gui/ap_runtime.h"

// Filter gauge of a pane clicked (live only): the item under the click
// (1..4, left to right) sets the active gate's filter and its linked gate's.
int on_changeFilter(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Item `item` of the filter box: below 1 back to 1, else filter item - 1.
void changeFilterItem(PtWidget_t* box, int item);
// The filter gauge of gate g blocked (frozen) or usable again (live).
void blockFilterControl(int g);
void unblockFilterProgress(int g);
// The active gate's resolution unit label clicked (live only): high-speed
// mode toggled and applied.
int on_changeModeHS(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// PtToggleButtonSavePower: flag_save_power_config, written to the settings.
int on_savePowerConfig(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
