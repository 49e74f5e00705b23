// The emboli detector: the emboli curve of every gate (a fast and a slow
// low-pass of the mean flow intensity, in dB above the slow one), and the
// detection records that follow the curve, judge each candidate by its
// duration and energy, class it by intensity, test it (multigate and
// artefact), count it and hand it over as a stocked event.
//
// A record's life: idle; following from the column its curve reaches the
// threshold; dropped after 61 columns; judged once it has lasted more than
// 5 columns with enough energy and its curve has fallen back. A unit record
// whose second gate is linked in the two-gate mode and has not yet followed
// the embolus as far steps aside and waits for it before the judgement, so
// that a burst arriving late on the second gate is measured as late; a
// second gate that opens nothing within the time a candidate may last (or
// before the unit's next candidate opens) saw no burst, and the record is
// judged on its other tests. The unit opens new candidates meanwhile (a
// shower is counted whole).
//
// One `EmboliDetector` per program; the processing reaches it through
// emboli_hooks.h. The settings are the program's globals: CurrentParamEmb,
// pCurrentDopp (gate records), flagDontRecordArtefact.
#pragma once
#include <cstdint>

#include "common/emboli/param_emb.h"
#include "common/processing/emboli_hooks.h"
#include "common/records/event_detail_pool.h"

constexpr int kEmboleTrace = 120;      // columns a record can hold
constexpr int kEmboleMaxColumns = 61;  // a candidate followed longer is dropped
constexpr int kEmboleClasses = 8;
constexpr int kEmboliWarmUp = 100;     // columns with flow of zero curve after detection is armed
constexpr int kEmboliSignalLoss = 60;  // columns without flow that arm the warm-up again
constexpr int kEmboliFlowBack = 10;    // columns of flow in a row that end a stretch without
// The weakest slow reference (board levels above the gate's noise floor) an
// embolus is measured against: below it the flow is treated as lost (no
// candidate; after kEmboliSignalLoss columns the warm-up is armed again). The
// curve's ratio over a reference of a few levels rose by whole decibels with
// every level of the flow, and a fading flow flooded the counter. A noisy
// board raises it: the brightest smoothed bin of the noise alone stands
// about one and a half times the noise's spread (its mean above its floor)
// above the floor, so a flow must stand twice that spread above it.
constexpr float kEmboliWeakestFlow = 3.0f;
constexpr float kEmboliWeakestOverNoise = 2.0f;
// Values of a gate's curve state (CbEmbF, CbEmbR).
constexpr int kCurveState = 19;

// A detection record.
struct StructEmbole {
  uint8_t active;       // 1 while a candidate is followed
  uint8_t side;         // 0 right (unit 0), 1 left (unit 1)
  int32_t gate;         // gate of the candidate
  int32_t classBound;   // class lower bound, dB
  uint32_t peak;        // dB, integer part
  float energy;         // sum of the stored curve values
  uint32_t peakColumn;
  uint32_t startTime;   // val_time_current when the candidate opened
  int32_t n;            // columns stored
  uint16_t curve[kEmboleTrace];     // curve value of each column, dB (integer part)
  uint16_t envelope[kEmboleTrace];  // forward envelope height of each column
  float correl[kEmboleTrace];       // the gate's flux/reflux correlation at each column
  StructEmbole* companion;          // owned while active; the unit's second gate runs on it
  uint8_t valid;                    // 1 embolus, 0 artefact
  float resolutionHz;               // the gate's Hz a bin (the envelope heights are in bins)
  int32_t awaited;                  // columns the judgement has waited for the second gate
};

struct EmboliCounts {
  int32_t nb_embole_R = 0;
  int32_t nb_embole_L = 0;
  int32_t nb_tot_embole = 0;
  int32_t tab_nb_embole_R[kEmboleClasses] = {};
  int32_t tab_nb_embole_L[kEmboleClasses] = {};
};

// Where a judged candidate goes: type 1 embolus or 0 artefact, with its
// event detail. The program queues it as a stocked event (and wakes the
// GUI when live).
using EmboliEventSink = void (*)(void* context, uint32_t type, const EmboleEvent& event);

// A unit's companion and the companion's own, for the unit's record and
// for the record waiting for its second gate.
constexpr int kCompanionPool = 8;

struct EmboliDetector {
  // Curve filters per gate: [0] background threshold (forward table only),
  // [1]-[3] inputs and [4]-[6] outputs of the fast low-pass, [7]-[9] inputs
  // and [10]-[12] outputs of the slow low-pass and [14] its last output
  // (forward table only); [15] the gate's noise floor on the board's levels
  // (the lowest level outside the envelopes, a running mean) and [18] the
  // noise's running mean level (forward table only), [16] the last curve
  // value before the dB (the fast value with its held fall), [17] the
  // reference it stood against (forward table only). The _save copies are
  // taken after each column.
  float CbEmbF[4][kCurveState];
  float CbEmbR[4][kCurveState];
  float CbEmbF_save[4][kCurveState];
  float CbEmbR_save[4][kCurveState];
  // The warm-up of each gate: its columns with flow since detection was
  // armed, the sum of their flow levels (the slow reference starts at their
  // mean, not at 0), the columns without flow since flow last came back
  // (a signal loss arms the warm-up again; a column of flow here and there
  // does not end it) and the columns of flow in a row (the curve reads 0
  // until kEmboliFlowBack of them).
  int32_t emboletimeout[4];
  float warmUpSum[4];
  int32_t silentColumns[4];
  int32_t flowRun[4];
  // Columns the curve has stood above the detection threshold, holding the
  // gate's background and slow reference (0 none; -1 held too long, until
  // the curve falls back).
  int32_t holdColumns[4];

  StructEmbole current_embole_R;  // unit 0
  StructEmbole current_embole_L;  // unit 1
  StructEmbole* current_embole;   // the record being processed
  // A judged record of each unit waiting for its second gate (inactive
  // when none); it keeps its companion, which the second gate goes on
  // feeding.
  StructEmbole waiting_R;
  StructEmbole waiting_L;
  StructEmbole companions[kCompanionPool];
  bool companionUsed[kCompanionPool];

  EmboliCounts counts;
  int32_t delta_ref;       // last expected multigate transit delay, columns
  EmboleEvent save_embole; // the event being handed over

  const long* valTimeCurrent;  // the program's column clock (null: 0)
  EmboliEventSink sink;
  void* sinkContext;
};

// Everything cleared, both records reset (side 0 right, 1 left).
void initEmboliDetector(EmboliDetector& d);

// Clears the curve filters and their saved copies and restarts the warm-up
// of every gate: the state at the start of a run over stored columns.
void restartEmboliCurve(EmboliDetector& d);
// Restarts the warm-up (acquisition start, detection switched on).
void restartEmboliWarmUp(EmboliDetector& d);

// Record operations.
void resetParamEmbole(EmboliDetector& d, StructEmbole& r);
// Both units' records and their waiting records reset.
void resetEmboliRecords(EmboliDetector& d);
EmboleEvent copyStructEmbole(const StructEmbole& r);
int calculEmboleEnergy(StructEmbole& r);

// One column of the curve on record `r` (detectEmbole's work, without the
// record selection). Exposed for the tests of the record's life.
void followEmbole(EmboliDetector& d, StructEmbole& r, float value, uint16_t envelope, uint32_t column,
                  int gate, float maxCorrel, float resolutionHz);

// dB of the fast value above the slow one: 20 log10(fast / slow) when slow > 0
// and fast above it, else 0.
float emboliDecibels(double fast, double slow);

// A second-order recursive filter step: x the new input, in[0..2] the last
// inputs (newest first), out[0..2] the last outputs; shifts both and returns
// the new output.
float passfilter2(const double b[3], const double a[2], float x, float* in, float* out);
