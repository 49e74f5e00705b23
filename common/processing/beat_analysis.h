// Beat-to-beat analysis of one direction of one gate: follows the beats the
// detectors flagged, assembles each counted beat into the index inputs and
// recomputes the gate's live indices of that direction.
#pragma once
#include <cstdint>

#include "common/processing/calcul_record.h"
#include "common/processing/colonne_spectre.h"
#include "common/processing/gate_processing.h"

inline constexpr int kMinBeatColumns = 31;   // a faster beat (above 387 per minute) is ignored
inline constexpr int kNoBeatLimit = 600;     // 3 s without a counted beat
// A counted beat whose cycle held a silence (no envelope on either side)
// longer than the flow's own spans a signal loss (on a flow with silences
// of its own, longer by more than kLossSilence columns): it gives no
// indices, what the direction showed turns invalid and the measurement
// starts again (its period, minimum and means would all count the loss).
// Three such beats in a row are the flow's pattern (a flow without
// diastole).
inline constexpr int kLossSilence = 10;
inline constexpr int kSilentBeatsAccepted = 3;

// One pass over column `column` of the processed ring (pointer table of
// `ringLength` columns) for `direction` +1 (forward) or -1 (reverse).
// While recording with the board running the column's result row goes to
// `calculRow` (and its analog inputs to `ioRow`) when given.
void traitement(ProcessingEnv& env, GateProcessing& g, GateSettings& s, ColonneSpectre* const* ring,
                int ringLength, int column, int direction, CalculRecord* calculRow = nullptr,
                int16_t* ioRow = nullptr);

// The emboli step of the forward pass: the detector on the records the gate's curve
// runs on, then the gate's flux/reflux correlation. `resolutionHz` is the
// gate's Hz a bin at this column (the envelope heights are in bins).
void launchAlgoEmboliDetection(ProcessingEnv& env, GateProcessing& g, const GateSettings& s,
                               const TraitementResult& r, int column, float resolutionHz);

// Follows the records of gate `s.gate` with one column's detector inputs,
// as the forward pass does when nothing is deferred.
void followEmboliInput(ProcessingEnv& env, const GateSettings& s, const EmboliColumnInput& in);

// Column c - distance of a ring: one wrap below 0, column 0 when still outside.
int ringIndexBack(int column, int distance, int ringLength);
