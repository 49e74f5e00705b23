// What the recording work calls of later work: the preset dialog (see
// README.md in this folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

// The preset dialog.
void openDialogSaveConfig();
