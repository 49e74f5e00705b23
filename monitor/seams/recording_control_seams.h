// What the recording start and stop call of later work: the gate controls
// and frozen spectra, the window clock and gauges, the trend zone and
// spectrum refresh, the save indicator and the preview (see README.md in
// this folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

void affSpeed();
void blockFilterControl(int gate);
void moveSliderSpeedValue(int gate, int value);
void upgradeBufferSpectre(int gate);
void gotoPreview();
// The preset dialog.
void openDialogSaveConfig();
