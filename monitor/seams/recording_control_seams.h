// What the recording start and stop call of later work: the marker of the
// save key and the preset dialog (see README.md in this folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

// The marker of the save key while recording, and the preset dialog.
void saveMarkerEvent();
void openDialogSaveConfig();
