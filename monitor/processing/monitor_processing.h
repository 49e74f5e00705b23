// The monitoring program's instance of the processing core: its environment
// and the state of its four gates, and the per-gate entry points the rest of
// the program calls by gate number.
#pragma once

#include "common/processing/gate_binding.h"
#include "common/processing/gate_processing.h"
#include "monitor/state/gate_globals.h"

extern ProcessingEnv monitorProcessing;
extern GateProcessing gateProcessing[4];

// Applies the chosen indices of gate g (from its record) with filter level `filter`.
void setIndices(int g, int filter);
// Resets gate g's detectors, emboli curve and envelope state.
void initTraitementSpectre(int g);
