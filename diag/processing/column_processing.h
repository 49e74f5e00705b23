// Column processing of tcddiag's single channel on the shared processing
// core: the raw ring column into the processed ring (sign, baseline, gain
// table, smoothing, envelopes, zero line, peaks) and the beat-to-beat
// indices of both flow directions, with the six index entries of a vessel.
#pragma once
#include <cstdint>
#include <memory>

#include "common/processing/gate_processing.h"
#include "common/records/proto_records.h"

// The channel's processing state (Result_M1 / ResultN_M1, Calcul_i /
// CalculN_i, TabIndice / TabIndiceN live inside) and the program's settings
// of the core.
extern GateProcessing canalM1;
extern ProcessingEnv envDiag;
// 1: the record's resolution must not be overwritten from the columns.
extern int flag_protect_resol;

// Entry k of the live index tables of a direction.
StructIndice* TabIndice();
StructIndice* TabIndiceN();

// The settings record the columns are processed with: the current vessel's,
// or the 2 MHz probe record when no examination is loaded.
ParamDop* currentParamDop();

// Clears every state of the channel (6 index entries) and binds the core's
// settings (stored envelope coefficients, two-bin zero line).
void initColumnProcessing();
// Envelope state and both peak trackers back to their start.
void initStructEnvSpectreM1();
void initStructCorrelSpectre();

// One column: raw table -> processed table at `column`.
void traitementSpectre(uint8_t* const* raw, uint8_t* const* processed, int signe, int mode_hs, int decalage,
                       int type_probe, int channel, int column);
// Beat-to-beat analysis of one column in one direction (+1 forward, -1
// reverse) over a processed table of buff_spectre_length columns, with the
// current vessel's record. Frozen with the cursor mode on, the indices come
// from the cursors instead.
void traitement(uint8_t* const* table, int column, int direction);
// The beat analysis of the current vessel on a state of its own, so that an
// export walking the ring leaves the live indices as they are: a fresh
// state bound to the vessel's probe frequency, diameter and angle, and one
// column of one direction processed on it (never from the cursors).
std::unique_ptr<GateProcessing> exportProcessingState();
void traitementExport(GateProcessing& g, uint8_t* const* table, int column, int direction);
// Indices from the measurement cursors of the current vessel.
void traitementCurseur(uint8_t* const* table, int column);

// Frozen only: every column from num_last_colonne to the ring end processed
// again from the raw time-ordered ring with the record's settings.
void upgradeBufferSpectre(ParamDop* record, int channel);
