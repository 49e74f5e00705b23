// How the monitoring's gate records feed the processing core: the settings
// of one column from a gate's DoppGate, the chosen indices, and the index
// results written back into the record.
#pragma once
#include <cstdint>

#include "common/processing/gate_processing.h"
#include "common/records/gate_records.h"

// The settings of gate `gate` for this column; `tableAffine` is the gate's
// transfer table (null: none applied).
GateSettings gateSettingsOf(const DoppGate& d, int gate, const uint8_t* tableAffine);

// Writes back what a replayed column said of the gate (resolution, high-speed mode).
void storeReplayedResolution(const GateSettings& s, DoppGate& d);

// The emboli dispatch's view of the other gates: gate 0's emboli mode and
// the linked gates of both units (getCanalLinked).
void updateEmboliRouting(ProcessingEnv& env, const DoppGate* const* gates);

// setIndices for a gate whose chosen rows are in its record (word 0 of each
// slot's six words).
void setIndices(GateIndexTables& t, const DoppGate& d, IndexFilter& filter, int filterLevel);

// saveStructIndice into the gate record's slot k.
void saveStructIndice(const GateIndexTables& t, int k, DoppGate& d);
