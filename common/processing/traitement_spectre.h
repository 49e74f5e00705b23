// The per-column spectrum processing of one gate: orientation, baseline
// rotation, transfer table, smoothing, envelopes, direction, emboli curve,
// blanking and baseline marker, and the beat detectors of both directions.
#pragma once

#include "common/processing/calcul_record.h"
#include "common/processing/colonne_spectre.h"
#include "common/processing/gate_processing.h"

// Processes the raw column into `out` (the gate's processed column). `raw`
// and `out` must differ.
void traitementSpectre(ProcessingEnv& env, GateProcessing& g, const GateSettings& s,
                       const ColonneSpectre& raw, ColonneSpectre& out);

// The reduced path: blank bins and the baseline marker only.
void setLBasePosition(ColonneSpectre& out, int markerWidth, int8_t baseline);

// The whole chain of one column of one gate: traitementSpectre from `raw`
// into ring[column], then the beat analysis of both directions. `calculRow`
// (and `ioRow` with the analog-input module) receive the column's result row
// while recording; pass null otherwise.
void processGateColumn(ProcessingEnv& env, GateProcessing& g, GateSettings& s,
                       const ColonneSpectre& raw, ColonneSpectre* const* ring, int ringLength,
                       int column, CalculRecord* calculRow = nullptr, int16_t* ioRow = nullptr);
