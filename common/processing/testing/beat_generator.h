// Synthetic raw spectral columns with a known truth: pulsatile flow of a set
// period and systolic and end-diastolic heights, in either or both
// directions, on a noise floor, with flat no-beat stretches and TO-probe
// signals. Deterministic from a seed. Used by the processing tests and
// benchmark, and the model the simulated board's spectra follow.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

struct SyntheticFlow {
  enum Kind : uint8_t { Forward, Reverse, Bidirectional };
  Kind kind = Forward;
  int period = 100;     // columns from systole to systole, 31 < period < 600
  int systolic = 120;   // Vs: envelope height at the systolic peak, bins from the zero line
  int diastolic = 40;   // Vd: envelope height at end-diastole
  int rise = 15;        // columns from end-diastole to the systolic peak (10..20)
  int decay = 60;       // columns of the fall from Vs to Vd (45 or more; cut to the beat)
  int reverseSystolic = 50;   // the reverse side of a bidirectional flow
  int reverseDiastolic = 15;
  bool toProbe = false;  // TO signal: forward ejection only, no flow between ejections
  int level = 120;       // raw bin value inside the flow
  int levelJitter = 8;   // +- raw jitter of the flow bins
  int noise = 20;        // raw noise floor 0..noise (below the gain table's minimum)
  int8_t baseline = 64;  // the gate's baseline the raw column is made for
  bool invert = false;   // the gate's inversion flag
  uint16_t resolutionCode = 5;  // words 142 and 143 of every column
  uint16_t modeHS = 0;
  uint32_t seed = 1;
};

// Truth of a flow, in the bins and columns of the model.
struct FlowTruth {
  int heartRate;   // 12000 / period (integer division), beats per minute
  float ri;        // (Vs - Vd) / Vs
  float sd;        // Vs / Vd
  float pi;        // (Vs - Vmin) / (sum of heights over a beat / period)
  float meanHeight;  // sum of heights over a beat / period
  int vs, vd, vmin;
};

class BeatGenerator {
 public:
  explicit BeatGenerator(const SyntheticFlow& flow);

  // Writes the next raw column (board order, as the intake stores it).
  void next(ColonneSpectre& raw);

  // Holds the envelope flat at its end-diastolic height (a no-beat stretch)
  // until switched back; the beat phase resumes where it stopped.
  void setFlat(bool flat) { flat_ = flat; }
  void setPeriod(int period) { flow_.period = period; }

  // Columns produced so far.
  long column() const { return column_; }
  // Truth height of the forward (or reverse) envelope at beat phase t.
  int heightAt(int t, bool reverse = false) const;
  // Beat phase of the next column; phase 0 is the start of the rise.
  int phase() const { return phase_; }

  static FlowTruth truthOf(const SyntheticFlow& flow);

 private:
  uint32_t random();
  SyntheticFlow flow_;
  uint8_t toRaw_[256];  // processed bin -> raw (oriented) bin
  long column_ = 0;
  int phase_ = 0;
  bool flat_ = false;
  uint32_t state_;
};
