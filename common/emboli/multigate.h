// The two tests a judged candidate goes through: the multigate test (an
// embolus seen by both gates of a probe reaches the second within the
// blood's transit time between them) and the artefact test (signal in both
// flow directions at once). Each returns 1 (accepted) or -1 (artefact, the
// record's valid byte cleared).
#pragma once

#include "common/emboli/emboli_detector.h"
#include "common/records/gate_records.h"

int detectEmboleMultigate(EmboliDetector& d, StructEmbole& r);

// The blood's transit between a probe's two gates for record `r`, from the
// mean velocity of its envelope heights: unknown without flow.
struct TwoGateTransit {
  bool known = false;
  int32_t deltaRef = 0;  // columns, truncated: delta_ref
  // The longest lag an embolus may take: emboli ride slower blood than the
  // envelope's (down to kSlowestEmbolusShare of it), and the two gates'
  // curves may cross the threshold a column apart.
  int32_t limit = 0;
  // Even the fastest flow the gate can show takes a column or more across
  // the gap: a burst on both gates in the same column is no embolus.
  bool sameColumnImpossible = false;
};
inline constexpr float kSlowestEmbolusShare = 0.7f;
TwoGateTransit twoGateTransit(const StructEmbole& r);
int detectArtefact(const ParamEmb& p, StructEmbole& r);

// Doppler frequency (Hz) to velocity (cm/s) for a gate record: the one
// Doppler equation of the system (cosine of the insonation angle).
float FtS_Aff(float frequency, const DoppGate& record);

// The second gate linked to `gate` in the two-gate mode, or -1.
int twoGateLinkOf(int gate);

// The lag at which the companion's curve best matches the record's: the
// first of the largest cross-correlations, 0 when all are 0. Both traces are
// placed from the record's opening column (the companion opened at its own,
// as many columns later as its opening time says), so the lag is the
// transit between the two gates.
int emboliMultigateLag(const StructEmbole& r, const StructEmbole& companion);

// Columns from the middle of the record's burst to the middle of the
// companion's (each the trace's columns weighted by its rise above a level
// just below the detection threshold).
float burstCentreLag(const StructEmbole& r, const StructEmbole& companion);
