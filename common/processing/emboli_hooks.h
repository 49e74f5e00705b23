// Where the processing meets the emboli detector. The detector owns its
// state (unit records with their companions, curve filters, counters) behind
// `EmboliDetector`; the processing calls it through these entry points.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

struct EmboliDetector;

// The detection records a gate's curve can be followed on.
enum class EmboleRecord : uint8_t {
  UnitR,       // `current_embole_R`, unit 0, side byte 0
  UnitL,       // `current_embole_L`, unit 1, side byte 1
  CompanionR,  // the companion that `current_embole_R` holds
  CompanionL,
};

// Detector entry points (common/emboli); a null detector does nothing.
// The board level the curve of gate `gate` takes as its zero at this column:
// the gate's own noise floor, learned from the board's levels (`levels`,
// after the baseline rotation, zero line at bin `zero`) outside both
// envelopes (heights `fwd` and `rev`).
int emboliCurveFloor(EmboliDetector* det, int gate, const uint8_t* levels, int zero, int fwd, int rev);
// The emboli curve of a processed column: words 144-149.
void detectCourbeEmbolefb(EmboliDetector* det, ColonneSpectre& column, const uint8_t* smoothed,
                          int gate, int8_t baseline);
// Follows one column of the curve on `record`; `maxCorrel` is the gate's
// flux/reflux correlation of the previous column, `resolutionHz` the gate's
// Hz a bin (the envelope height is in bins).
void detectEmbole(EmboliDetector* det, EmboleRecord record, float value, float reverseValue,
                  int16_t envelope, uint32_t column, int gate, float maxCorrel, float resolutionHz);
// True when the unit record shows an embolus in progress.
bool emboleInProgress(const EmboliDetector* det, EmboleRecord unitRecord);
// Restores the curve filters from their saved copies (re-processing).
void initStructCorrelEmbole(EmboliDetector* det);

// Which records the curve of gate `gate` runs on at this column, in order. A
// companion entry runs only while its unit record shows an embolus in
// progress, which the caller asks the detector just before.
struct EmboliDispatch {
  int count = 0;
  EmboleRecord record[2];
};
// gate0ModeEmbole: gate 0's emboli mode; probeType: the gate's probe type;
// linked0 / linked2: getCanalLinked(0) and getCanalLinked(2).
EmboliDispatch emboliDispatchPlan(int gate, bool gate0ModeEmbole, int probeType, int linked0,
                                  int linked2);

// What the detector takes of one gate at one column, kept when its records
// are followed later (off-line re-detection on threads: the gates are
// processed apart, the records then followed in the one-thread order).
struct EmboliColumnInput {
  bool pending = false;
  float value = 0.0f;
  float reverseValue = 0.0f;
  int16_t envelope = 0;
  uint32_t column = 0;
  float maxCorrel = 0.0f;
  float resolutionHz = 0.0f;
};

// Flux/reflux correlation of one gate: the last 20 forward and reverse curve
// values and their best normalised cross-correlation.
struct FluxRefluxState {
  float BuffFlux[20];
  float BuffReflux[20];
  float max_correl;
  int32_t nonZeroFlux = 0;  // forward values other than 0 among the 20
};

// Stores the gate's curve values at write position `position` (0..19) and
// recomputes max_correl.
void updateFluxReflux(FluxRefluxState& st, int position, float flux, float reflux);
