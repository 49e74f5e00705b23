// The processing core's context. All per-gate state lives in a
// `GateProcessing` passed in, the program-wide settings in a `ProcessingEnv`,
// and what the gate record says of the gate in `GateSettings`, so the
// monitoring (four gates) and the diagnostic program (one channel) run the
// same code and tests run it standalone.
#pragma once
#include <cstdint>

#include "common/processing/analog_inputs.h"
#include "common/processing/beat_result.h"
#include "common/processing/emboli_hooks.h"
#include "common/processing/envelope.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/live_indices.h"
#include "common/processing/param_spectre.h"
#include "common/processing/param_to.h"
#include "common/processing/peaks.h"

// Which columns give the gate its resolution code (word 142) and high-speed
// mode (word 143). Monitoring: a replay (board stopped) takes them from every
// column and writes them into the gate. Diagnostic: the column's words are
// used while `numLastColonne` is 0, and also written into the gate when the
// board is stopped and the record's resolution is not protected.
enum class ResolutionRule : uint8_t { Monitoring, Diagnostic };

// Program-wide flags and settings the processing reads (and the few it
// writes: the envelope coefficients of `paramSpectre`, the flux/reflux
// write position).
struct ProcessingEnv {
  bool resolMonitOK = true;  // flag_resol_monit_OK: columns carry their resolution
  bool fftStarted = false;   // the board runs
  bool recording = false;    // flag_monitoring 1
  int flagEmbole = 0;        // 0 off, 1 live, 2 off-line re-detection
  bool moduleQ7 = false;     // analog-input module in use

  // Rebuilding spectra from stored results only (trend_flag 1, no full
  // spectra recorded, outside any event window): blank column and marker.
  bool trendFlag = false;
  bool recordFullSpectre = true;
  bool eventFlag = false;

  // Differences between the programs.
  ResolutionRule resolutionRule = ResolutionRule::Monitoring;
  int numLastColonne = 0;     // diagnostic rule: first valid column of the frozen buffer
  bool protectResol = false;  // diagnostic rule: flag_protect_resol
  int markerWidth = 2;              // baseline marker bins: tcdmonitor 1 in its full-height layout
  bool deriveEnvelopeCoefs = true;  // tcdmonitor: per probe each column; tcddiag: stored A, X, S

  ParamSpectre* paramSpectre = nullptr;  // CurrentParamSpectre; null: defaults
  IndexFilter filter;                    // filter1..filter3
  const ParamTO* paramTO = &CurrentParamTO;
  float (*calculResolution)(int code) = nullptr;  // Hz a bin; null: GateSettings::resolutionHz

  // Emboli: the detector, and what its dispatch needs of the other gates.
  EmboliDetector* emboli = nullptr;
  int nbPointsCorrelEmbole = 0;  // flux/reflux write position, advanced once per column by the intake
  bool gate0ModeEmbole = false;
  int linked0 = -1;  // getCanalLinked(0)
  int linked2 = -1;  // getCanalLinked(2)
  // When set, the forward pass keeps the detector's inputs of column c in
  // deferredEmboli[c] instead of following the records (the curve still runs
  // on `emboli`); followEmboliInput then follows them.
  EmboliColumnInput* deferredEmboli = nullptr;

  AnalogInputIndices* analog = nullptr;  // with the analog-input module
};

// What the processing needs of the gate's record for one column.
struct GateSettings {
  int gate = 0;
  bool invert = false;  // spectrum inversion (signe)
  int8_t baseline = 64;
  int probeType = 1;
  bool toProbe = false;  // TO flag of the beat detector (isTOProbe(probeType) in tcdmonitor)
  int freqCode = 2;
  float frequency = 2.0f;  // emission frequency, MHz
  int resolutionCode = 0;  // replay takes it from the column (written back here)
  int modeHS = 0;
  float resolutionHz = 0.0f;  // used when the environment has no calculResolution
  uint8_t diameter = 0;       // mm
  int8_t angle = 0;           // degrees
  int curveChoice = 1;        // bit value 4: directional curves
  const uint8_t* tableAffine = nullptr;  // the gate's `tableaffine`; null: none applied
};

// All per-gate state of the processing.
struct GateProcessing {
  EnvState env;   // Env_M1 of the gate
  EnvState envN;  // EnvN_M1
  DirectionState dir;
  StructCorrelSpectre correl;   // ParamCorrel
  StructCorrelSpectre correlN;  // ParamCorrelN
  TraitementResult result;      // Result_M1
  TraitementResult resultN;     // ResultN_M1
  CalculIndice calcul;          // Calcul_i
  CalculIndice calculN;         // CalculN_i
  GateIndexTables indices;
  FluxRefluxState flux;
  uint8_t smooth[256];  // buff_smooth: scratch of one call
  // The display table the envelope state was learned through.
  uint8_t envTable[256];
};

// Clears everything; `nbIndexEntries` is 4 (tcdmonitor) or 6 (tcddiag).
void initGateProcessing(GateProcessing& g, int nbIndexEntries);

// Resets the gate's peak detectors of both directions, the emboli curve
// filters and the envelope state, before columns are processed (again).
void initTraitementSpectre(ProcessingEnv& env, GateProcessing& g);
// The same before an event window is re-processed.
void initTraitementSpectreEvent(ProcessingEnv& env, GateProcessing& g);

// Clears both directions' results and index inputs and puts every live entry
// (and the analog-input entries, with the module) at its clamp minimum.
void initIndices(ProcessingEnv& env, GateProcessing& g);
