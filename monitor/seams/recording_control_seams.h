// What the recording start and stop call of later work: the gate controls
// and frozen spectra, the window clock and gauges, the trend zone and
// spectrum refresh, the save indicator (see README.md in
// this folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

// The marker of the save key while recording, and the preset dialog.
void saveMarkerEvent();
void openDialogSaveConfig();
