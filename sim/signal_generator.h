// The signal the simulated board measures: pulsatile Doppler flow per gate,
// emboli, artefacts, M-mode, I/Q sound and analog inputs. Everything is a
// deterministic function of the scenario's seed and the column number (5 ms a
// column), so any column can be produced again and tests can know the truth.
#pragma once
#include <cstdint>
#include <vector>

namespace sim {

constexpr double kColumnSeconds = 0.005;

// Flow seen by one gate.
struct GateSignal {
  double heartRate = 72;      // beats per minute
  double systolicHz = 1600;   // peak systolic Doppler shift
  double diastolicHz = 550;   // end-diastolic Doppler shift
  int direction = 1;          // 1 towards the probe, -1 away, 0 both
  double reverseRatio = 0.4;  // with both directions: reverse peak / forward peak
  double noiseFloor = 10;     // mean bin value without flow
  double amplitude = 120;     // flow bin value above the noise at full gain
  double gain = 1.0;          // linear factor on the flow
  double phase = 0;           // cardiac phase at column 0, in cycles
};

// A short high-intensity transient in one gate, in the flow's direction.
struct Embolus {
  int64_t column = 0;
  int gate = 0;
  double energyDb = 20;  // above the flow
  int durationColumns = 4;
};

// A broadband, bidirectional transient on several gates at once.
struct Artefact {
  int64_t column = 0;
  unsigned gateMask = 0xF;
  double energyDb = 30;
  int durationColumns = 8;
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
  double artefactFactor(int gate, int64_t column) const;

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
  SignalScenario s_;
  double soundPhase_[2][6] = {};
};

}  // namespace sim
