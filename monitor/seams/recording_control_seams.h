// What the recording start and stop call of later work: the preview, the
// marker of the save key and the preset dialog (see README.md in this
// folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

void gotoPreview();
// The preset dialog.
void openDialogSaveConfig();
