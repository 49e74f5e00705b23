// The probe dialog "Sonde" of the Doppler window: the current vessel's
// probe, filter, angle, diameter and emission. On a frozen vessel only
// angle and diameter (and the filter and emission kept in the record) change.
// The 4 MHz probe of kind 2 is offered as a sixth item only on devices that
// have it (flag_TO).
#pragma once
#include "common/records/proto_records.h"

// Record in use of a probe item (1-based): 1, 2, 4, 8, 16 MHz, 6 the kind-2
// 4 MHz probe; any other item the 4 MHz one.
ParamDop* probeRecordOfItem(int item);
// Item of a record's probe (1-based).
int probeItemOf(const ParamDop& param);
// Registers the dialog's callbacks and on_menuSonde.
void registerProbeDialogCallbacks();
