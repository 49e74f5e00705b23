// What the recording start and stop call of later work: the marker of the
// save key (see README.md in this folder).
#pragma once

#include "monitor/controls/buzzer_alarm.h"  // the buzzer

// The marker of the save key while recording.
void saveMarkerEvent();
