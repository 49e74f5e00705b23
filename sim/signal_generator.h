// The signal the simulated board measures: pulsatile Doppler flow per gate,
// emboli, artefacts, M-mode, I/Q sound and analog inputs. Everything is a
// deterministic function of the scenario's seed and the column number (5 ms a
// column), so any column can be produced again and tests can know the truth.
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

constexpr double kColumnSeconds = 0.005;

// How a gate's spectrum is made: the Doppler model below (shifts in Hz,
// following the board's acquisition settings), or one of the truth models of
// sim/spectrum_truth.h, drawn in the bins of the host's rotated column for
// the gate's baseline and inversion and then placed in the board's raw order.
enum class SpectrumModel { Doppler, Beats, Steady };

// Flow seen by one gate.
struct GateSignal {
  SpectrumModel model = SpectrumModel::Doppler;
  double heartRate = 72;      // beats per minute
  double systolicHz = 1600;   // peak systolic Doppler shift
  double diastolicHz = 550;   // end-diastolic Doppler shift
  int direction = 1;          // 1 towards the probe, -1 away, 0 both
  double reverseRatio = 0.4;  // with both directions: reverse peak / forward peak
  double noiseFloor = 10;     // mean bin value without flow
  // Flow bin value above the noise at full gain: at either program's default
  // power and display gain the flow shows in the lower half of the scale.
  double amplitude = 200;
  double gain = 1.0;          // linear factor on the flow
  double phase = 0;           // cardiac phase at column 0, in cycles
  double driftDbPerMinute = 0;  // slow drift of the flow's level (probe, tissue, gain)

  // Truth models (bins from the zero line, columns). Beats: period, vs, vd,
  // rise, decay; the reverse side of a bidirectional flow reverseVs and
  // reverseVd; a TO probe ejects forward only, from 0. Steady: height and
  // swing over period. Both: flow bins level +- jitter, the rest 0..noise.
  int period = 100;
  int vs = 120, vd = 40;
  int rise = 15, decay = 60;
  int reverseVs = 50, reverseVd = 15;
  bool toProbe = false;
  int height = 50, swing = 10;
  int level = 80, jitter = 8, noise = 20;  // lower half of the default display scale
  int baseline = 64;    // the gate's baseline the raw column is made for (0..127)
  bool invert = false;  // the gate's inversion flag the raw column is made for
  int64_t flatColumn = -1;  // a no-beat stretch (end-diastolic height held) from this column
  int flatColumns = 0;      // on for this many columns; the beat resumes where it stopped
};

// The truth models' defaults (the processing and emboli tests' own).
GateSignal beatsDefaults();
GateSignal steadyDefaults();

// A short high-intensity transient in one gate, in the flow's direction.
struct Embolus {
  int64_t column = 0;
  int gate = 0;
  double energyDb = 20;  // above the flow
  int durationColumns = 4;
  int linkedGate = -1;  // the same burst in this gate too, lagColumns later
  int lagColumns = 0;
};

// A broadband transient on several gates at once: in both flow directions,
// or in one only (a probe knock seen on one side of the zero line).
struct Artefact {
  int64_t column = 0;
  unsigned gateMask = 0xF;
  double energyDb = 30;
  int durationColumns = 8;
  int direction = 0;  // 0 both, 1 towards the probe only, -1 away only
};

// The probe slips: the gates' spectra drop to the noise floor (no flow, no
// emboli, no artefacts) for a while.
struct SignalLoss {
  int64_t column = 0;
  unsigned gateMask = 0xF;
  int durationColumns = 200;
};

struct AnalogSignal {
  bool ramp = false;  // sawtooth from -> to over periodMs; else constant from
  double from = 0;
  double to = 0;
  double periodMs = 1000;
};

struct SignalScenario {
  uint64_t seed = 1;
  GateSignal gates[4];
  std::vector<Embolus> emboli;
  std::vector<Artefact> artefacts;
  std::vector<SignalLoss> losses;
  AnalogSignal analog[8];
};

// How the board currently looks at a gate (from its commands).
struct Acquisition {
  double resolutionHz = 7.8;  // Hz per spectrum bin
  double levelDb = 0;         // receive gain and emission power, relative
  double wallFilterHz = 0;    // flow below this shift is filtered out
};

class SignalGenerator {
 public:
  explicit SignalGenerator(SignalScenario scenario);
  const SignalScenario& scenario() const { return s_; }

  // Maximum-frequency envelope of the gate's forward (or only) flow, in Hz.
  double envelopeHz(int gate, int64_t column) const;
  // Transient energy over the flow (linear amplitude factor, 0 when none).
  double embolusFactor(int gate, int64_t column) const;
  // side 1: artefacts seen towards the probe, -1: away, 0: any.
  double artefactFactor(int gate, int64_t column, int side = 0) const;
  // True while the gate's signal is lost.
  bool signalLost(int gate, int64_t column) const;
  // The flow's level factor of the gate's drift at that column.
  double driftFactor(int gate, int64_t column) const;

  // 256 bins in the board's order: bin 128 is zero shift, bins above it flow
  // towards the probe, bins below it flow away.
  void spectrum(int gate, int64_t column, const Acquisition& acq, uint8_t out[256]) const;
  // 32 depth cells of the unit: 0 no echo, 127 zero flow, above towards, below away.
  void mmode(int unit, int64_t column, const Acquisition& acq, uint8_t out[32]) const;
  // pairs I/Q sample pairs of the unit's first gate at sampleRate; the phase
  // is continuous when columns are asked in order.
  void sound(int unit, int64_t column, double sampleRate, const Acquisition& acq, int pairs,
             int16_t* iq);
  void analog(int64_t column, int16_t out[8]) const;

 private:
  double uniform(uint64_t a, uint64_t b, uint64_t c) const;
  void truthSpectrum(int gate, int64_t column, uint8_t out[256]) const;
  SignalScenario s_;
  double soundPhase_[2][6] = {};
};

}  // namespace sim
