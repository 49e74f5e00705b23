// The alarm switch of a recording: on or off from the alarm indicator or
// the toggle of the scale dialog, shown on the alarm threshold lines; the
// buzzer stops when alarms are switched off.
#pragma once
#include "platform/gui/ap_runtime.h"

// The threshold lines drawn (alarms on) or black (off).
void showAlarmState();
// Only while recording live: a toggle sets the alarms from its state, a
// click on the indicator switches them; other pointer events consumed.
int on_activateAlarm(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
