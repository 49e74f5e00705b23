/*
 * Turns a seed and a column number into board data: spectra, M-mode cells, I/Q samples and analog
 * values. spectrum() hands Beats and Steady gates to truthSpectrum() and builds Doppler gates
 * itself from the envelope, the transient factors, the losses and the drift; mmode() and sound()
 * reuse the envelope and embolus factors. Randomness is hashed from the position instead of drawn
 * from a running generator, so the const methods may be called in any order. Only sound() keeps
 * state, the oscillator phases in soundPhase_, and needs its columns in order for a continuous
 * tone.
 */
#include "sim/signal_generator.h"

#include <algorithm>
#include <cmath>

#include "sim/spectrum_truth.h"

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSoundFractions[6] = {0.15, 0.3, 0.45, 0.6, 0.75, 0.9};

// A SplitMix64 step. Adding a constant, xor-shifting and multiplying by an odd number are each
// reversible modulo 2^64, so different inputs never collide within one call.
uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Systolic upstroke, exponential run-off and a dicrotic notch; 0 at the start
// and end of the cycle, 1 at the systolic peak.
double pulseShape(double p) {
  if (p < 0.12) return std::sin(p / 0.12 * kPi / 2);
  // The run-off starts at 1 where the upstroke ends, and the min keeps the notch term from lifting
  // it higher. At p = 0.42 it is 0.153 + 0.12 = 0.27. The p^12 factor matters only late in the
  // cycle and brings the end to 0.
  double s = std::exp(-(p - 0.12) / 0.16) + 0.12 * std::exp(-std::pow((p - 0.42) / 0.05, 2));
  return std::min(1.0, s) * (1.0 - std::pow(p, 12));
}

// Power across the flow band (fr = shift / envelope): the spectral window is
// weaker near zero, the envelope edge falls off quickly.
double bandProfile(double fr) {
  if (fr < 0) return 0;
  if (fr <= 1) return 0.55 + 0.45 * fr;
  return std::exp(-(fr - 1) * 14);
}

// Half a sine sampled at column centres, so no column inside the burst is zero: a duration of 4
// gives 0.38, 0.92, 0.92, 0.38, and a duration of 1 gives 1.
double transient(int64_t column, int64_t start, int duration) {
  if (duration <= 0 || column < start || column >= start + duration) return 0;
  return std::sin(kPi * (static_cast<double>(column - start) + 0.5) / duration);
}

uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

}  // namespace

SignalGenerator::SignalGenerator(SignalScenario scenario) : s_(std::move(scenario)) {}

// Nesting the hashes makes the order of a, b and c count. The top 53 bits scaled by 2^-53 fit a
// double exactly and give a value in [0, 1), never 1. Callers use c as a stream number (1 to 7) so
// that different noises at one position stay independent; a new use needs its own number.
double SignalGenerator::uniform(uint64_t a, uint64_t b, uint64_t c) const {
  uint64_t h = mix(s_.seed ^ mix(a ^ mix(b ^ mix(c))));
  return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double SignalGenerator::envelopeHz(int gate, int64_t column) const {
  const GateSignal& g = s_.gates[gate & 3];
  double cycles = static_cast<double>(column) * kColumnSeconds * g.heartRate / 60.0 + g.phase;
  // Keeps only the fraction of the beat. At 72 beats a minute a cycle lasts 60 / 72 / 0.005 =
  // 166.7 columns, so beats need not start on a column boundary.
  double p = cycles - std::floor(cycles);
  return g.diastolicHz + (g.systolicHz - g.diastolicHz) * pulseShape(p);
}

double SignalGenerator::embolusFactor(int gate, int64_t column) const {
  double f = 0;
  for (const auto& e : s_.emboli)
  {
    // Decibels over 20 give an amplitude factor: 20 dB is 10. Overlapping emboli add up.
    const double amp = std::pow(10.0, e.energyDb / 20);
    if (e.gate == gate) f += amp * transient(column, e.column, e.durationColumns);
    // A link back to the embolus's own gate is ignored, or the burst would count twice there.
    if (e.linkedGate == gate && e.linkedGate != e.gate)
      f += amp * transient(column, e.column + e.lagColumns, e.durationColumns);
  }
  return f;
}

double SignalGenerator::artefactFactor(int gate, int64_t column, int side) const {
  double f = 0;
  for (const auto& a : s_.artefacts) {
    // An artefact is skipped only if both it and the caller name a side and the two differ; side
    // 0, as sound() asks, takes in both directions.
    if (!(a.gateMask & (1u << gate)) || (side != 0 && a.direction != 0 && a.direction != side)) continue;
    f += std::pow(10.0, a.energyDb / 20) * transient(column, a.column, a.durationColumns);
  }
  return f;
}

bool SignalGenerator::signalLost(int gate, int64_t column) const {
  for (const auto& l : s_.losses)
    if ((l.gateMask & (1u << gate)) && column >= l.column && column < l.column + l.durationColumns) return true;
  return false;
}

double SignalGenerator::driftFactor(int gate, int64_t column) const {
  const double minutes = static_cast<double>(column) * kColumnSeconds / 60.0;
  return std::pow(10.0, s_.gates[gate & 3].driftDbPerMinute * minutes / 20);
}

// Only the model changes, because GateSignal's own initialisers already hold the values for Beats.
GateSignal beatsDefaults() {
  GateSignal g;
  g.model = SpectrumModel::Beats;
  return g;
}

GateSignal steadyDefaults() {
  GateSignal g;
  g.model = SpectrumModel::Steady;
  g.period = 160;
  g.level = 30;
  g.jitter = 2;
  g.noise = 6;
  return g;
}

// The truth models ignore the board's gain, filter and resolution: their
// truth is in bins of the host's column.
void SignalGenerator::truthSpectrum(int gate, int64_t column, uint8_t out[256]) const {
  const GateSignal& g = s_.gates[gate & 3];
  // Keeps the modulo below from dividing by zero.
  const int period = std::max(g.period, 1);
  const bool lost = signalLost(gate, column);
  // Drift scales the level before rounding: 30 after one minute at +6 dB is 30 x 1.995, which
  // rounds to 60.
  const int level = static_cast<int>(std::lround(g.level * driftFactor(gate, column)));
  int hf = 0, hr = 0;
  if (lost) {
    // Noise only.
  } else if (g.model == SpectrumModel::Steady) {
    hf = steadyHeight(static_cast<long>(column), g.height, g.swing, period);
  } else {
    // During the no-beat stretch the envelope holds its end-diastolic height;
    // afterwards the beat goes on from where it stopped.
    int64_t beatColumn = column;
    bool flat = false;
    if (g.flatColumns > 0 && g.flatColumn >= 0 && column >= g.flatColumn) {
      flat = column < g.flatColumn + g.flatColumns;
      // Takes the elapsed part of the pause out of the beat's clock. With a pause of 100 columns
      // from 500, column 550 maps to 500 and column 650 to 550.
      beatColumn -= std::min<int64_t>(column - g.flatColumn, g.flatColumns);
    }
    const int64_t offset = std::llround(g.phase * period);
    // The last column of the period stands for end-diastole. Adding period after the first modulo
    // brings negative results back into 0..period-1.
    const int t = flat ? period - 1 : static_cast<int>(((beatColumn + offset) % period + period) % period);
    const bool fwd = g.direction != -1;
    const bool rev = g.direction != 1 && !g.toProbe;
    if (fwd) hf = beatHeight(t, period, g.rise, g.decay, g.vs, g.vd, g.toProbe);
    // Flow that is only reverse uses the main vs and vd; reverseVs and reverseVd apply just to the
    // weaker side of a two-way flow.
    if (rev)
      hr = g.direction == -1 ? beatHeight(t, period, g.rise, g.decay, g.vs, g.vd, false)
                             : beatHeight(t, period, g.rise, g.decay, g.reverseVs, g.reverseVd, false);
  }

  // Emboli raise the forward flow's intensity; artefacts light both sides.
  double fwdGain = 1.0;
  int broadband = 0;
  double broadLevel = 0;
  int broadSide = 0;  // the artefacts' directions: bit 0 towards the probe, bit 1 away
  for (const auto& e : s_.emboli) {
    int64_t start = -1;
    if (e.gate == gate) start = e.column;
    else if (e.linkedGate == gate) start = e.column + e.lagColumns;
    if (lost || start < 0 || column < start || column >= start + e.durationColumns) continue;
    // The strongest embolus wins and holds full strength for its whole duration, unlike the summed
    // half-sine of the Doppler model.
    fwdGain = std::max(fwdGain, std::pow(10.0, e.energyDb / 20));
  }
  for (const auto& a : s_.artefacts) {
    if (lost || !(a.gateMask & (1u << gate)) || column < a.column || column >= a.column + a.durationColumns) continue;
    // The artefact reaches 20 bins past the forward flow's height, and that same reach is used on
    // both sides.
    broadband = std::max(broadband, hf + 20);
    broadLevel = std::max(broadLevel, level * std::pow(10.0, a.energyDb / 20));
    broadSide |= a.direction >= 0 ? 1 : 0;
    broadSide |= a.direction <= 0 ? 2 : 0;
  }

  const int z = zeroLineOf(g.baseline);
  uint8_t oriented[256] = {};
  for (int p = 0; p < 256; ++p) {
    const int d = p - z;
    const double r = uniform(column, gate * 256 + p, 7);
    double v;
    // p is a row of the host's column and d its distance from the zero line. The line itself (d =
    // 0) belongs to neither flow and gets noise.
    if ((d >= 1 && d <= hf) || (d <= -1 && -d <= hr)) {
      // Since r stays below 1, jitter 8 gives 0..16 minus 8, thus -8..8 with equal chances.
      const int j = g.jitter > 0 ? static_cast<int>(r * (2 * g.jitter + 1)) - g.jitter : 0;
      v = std::lround((level + j) * (d > 0 ? fwdGain : 1.0));
    } else {
      v = g.noise > 0 ? static_cast<int>(r * (g.noise + 1)) : 0;
    }
    const bool lit = (d > 0 && (broadSide & 1)) || (d < 0 && (broadSide & 2));
    // Taking the maximum lets an artefact cover weaker bins without dimming stronger flow.
    if (broadband > 0 && lit && std::abs(d) <= broadband) v = std::max(v, std::floor(broadLevel));
    oriented[rawBinOf(p, g.baseline)] = toByte(v);
  }
  for (int i = 0; i < 256; ++i) out[i] = g.invert ? oriented[255 - i] : oriented[i];
}

void SignalGenerator::spectrum(int gate, int64_t column, const Acquisition& acq, uint8_t out[256]) const {
  const GateSignal& g = s_.gates[gate & 3];
  if (g.model != SpectrumModel::Doppler) return truthSpectrum(gate, column, out);
  const double res = acq.resolutionHz > 0 ? acq.resolutionHz : 7.8;
  const bool lost = signalLost(gate, column);
  // Flow, emboli and artefacts are all multiplied by level, so a lost gate needs no other test: at
  // 0 only the noise floor remains.
  const double level =
      lost ? 0.0 : g.amplitude * g.gain * driftFactor(gate, column) * std::pow(10.0, acq.levelDb / 20);
  const double env = envelopeHz(gate, column);
  const double envReverse = env * g.reverseRatio;
  const double emb = embolusFactor(gate, column);
  const double artForward = artefactFactor(gate, column, 1);
  const double artReverse = artefactFactor(gate, column, -1);
  const double span = 256 * res;
  for (int i = 0; i < 256; ++i) {
    double flow = 0;
    // A shift beyond half the sampling rate folds over (aliasing).
    for (int m = -1; m <= 1; ++m) {
      // Tries the bin's own shift and those one span away. At 7.8 Hz a bin the span is 1996.8 Hz,
      // so bin 77 (-397.8 Hz) also collects a forward shift of 1599 Hz. Filter and direction are
      // judged on the unfolded shift.
      double f = (i - 128) * res + m * span;
      double a = std::fabs(f);
      if (a < acq.wallFilterHz) continue;
      bool forward = f >= 0;
      if (g.direction == 1 && forward) flow += bandProfile(a / env);
      if (g.direction == -1 && !forward) flow += bandProfile(a / env);
      if (g.direction == 0) flow += forward ? bandProfile(a / env) : 0.7 * bandProfile(a / envReverse);
      // An embolus follows the flow's direction, forward when the flow goes both ways, as a narrow
      // peak at 0.7 of the envelope.
      if (emb > 0 && forward == (g.direction != -1)) {
        double d = (a - 0.7 * env) / (0.15 * env);
        flow += emb * std::exp(-d * d);
      }
    }
    double speckle = 0.55 + 0.9 * uniform(column, gate * 256 + i, 1);
    // Not scaled by level: a floor of 10 gives 5 to 15 whatever the gain.
    double noise = g.noiseFloor * (0.5 + uniform(column, gate * 256 + i, 2));
    double v = noise + level * flow * speckle;
    const double art = i >= 128 ? artForward : artReverse;
    if (art > 0) {
      double shift = std::fabs((i - 128) / 128.0);
      // Strongest around zero shift (1.3) and falling to about 0.35 at the band's edges.
      v += level * art * (0.3 + std::exp(-shift * 3)) * (0.5 + uniform(column, gate * 256 + i, 3));
    }
    out[i] = toByte(v);
  }
}

void SignalGenerator::mmode(int unit, int64_t column, const Acquisition& acq, uint8_t out[32]) const {
  // Unit 0 looks at gate 0 and unit 1 at gate 2; the embolus sum also takes the gate after it.
  const int gate = 2 * (unit & 1);
  const GateSignal& g = s_.gates[gate];
  const double vmax = std::max(1.0, g.systolicHz);
  const double v = envelopeHz(gate, column) / vmax;
  const double gainF = std::pow(10.0, acq.levelDb / 20);
  const double emb = embolusFactor(gate, column) + embolusFactor(gate + 1, column);
  const int dir = g.direction == -1 ? -1 : 1;
  for (int c = 0; c < 32; ++c) {
    // The vessel spans cells 10 to 21; elsewhere only sparse clutter.
    double r = uniform(column, 1000 + unit * 32 + c, 4);
    if (c < 10 || c > 21) {
      // About one cell in ten shows clutter, between 117 and 137 around the zero-flow value 127.
      out[c] = r < 0.1 ? toByte(127 + (r - 0.05) * 200) : 0;
      continue;
    }
    double centre = 1.0 - std::fabs(c - 15.5) / 6.5;
    double val = 127 + dir * (20 + 100 * v * centre * gainF) * (0.8 + 0.4 * r);
    // Away from the probe the extreme is 1, because 0 would read as no echo.
    if (emb > 0 && (c == 14 || c == 15 || c == 16)) val = dir > 0 ? 255 : 1;
    out[c] = toByte(val);
  }
}

void SignalGenerator::sound(int unit, int64_t column, double sampleRate, const Acquisition& acq, int pairs,
                            int16_t* iq) {
  const int gate = 2 * (unit & 1);
  const GateSignal& g = s_.gates[gate];
  const double env = envelopeHz(gate, column);
  const bool lost = signalLost(gate, column);
  const double amp = lost ? 0.0 : 1800 * g.gain * driftFactor(gate, column) * std::pow(10.0, acq.levelDb / 20);
  const double emb = embolusFactor(gate, column);
  const double art = artefactFactor(gate, column);
  const int dir = g.direction == -1 ? -1 : 1;
  double step[6];
  double weight[6];
  for (int k = 0; k < 6; ++k) {
    double f = kSoundFractions[k] * env;
    // A tone under the wall filter is muted, but its phase still advances below, so it comes back
    // without a jump.
    weight[k] = f < acq.wallFilterHz ? 0 : bandProfile(kSoundFractions[k]);
    // Radians per sample; the sign turns the I/Q rotation round for flow away from the probe.
    step[k] = 2 * kPi * f / sampleRate * dir;
  }
  double embStep = 2 * kPi * 0.7 * env / sampleRate * dir;
  // Carries the phases over from the previous call, so a changed envelope alters the pitch without
  // a click at the column's edge.
  double* ph = soundPhase_[unit & 1];
  for (int n = 0; n < pairs; ++n) {
    double i = 0, q = 0;
    for (int k = 0; k < 6; ++k) {
      ph[k] = std::fmod(ph[k] + step[k], 2 * kPi);
      i += weight[k] * std::cos(ph[k]);
      q += weight[k] * std::sin(ph[k]);
    }
    i *= amp / 3;
    q *= amp / 3;
    if (emb > 0) {
      // The factor is capped at 8: a 30 dB embolus of 4 columns would start at about 12 times the
      // flow.
      double e = std::min(emb, 8.0) * amp;
      i += e * std::cos(embStep * n);
      q += e * std::sin(embStep * n);
    }
    // The base of 120 gives noise within +-60 even when the signal is lost and amp is 0.
    double nz = 120 + art * amp;
    i += nz * (uniform(column, unit * 1024 + n, 5) - 0.5);
    q += nz * (uniform(column, unit * 1024 + n, 6) - 0.5);
    // Limits before narrowing, so loud passages flatten at the extremes instead of wrapping round.
    iq[2 * n] = static_cast<int16_t>(std::clamp(i, -32767.0, 32767.0));
    iq[2 * n + 1] = static_cast<int16_t>(std::clamp(q, -32767.0, 32767.0));
  }
}

void SignalGenerator::analog(int64_t column, int16_t out[8]) const {
  double ms = static_cast<double>(column) * kColumnSeconds * 1000;
  for (int k = 0; k < 8; ++k) {
    const AnalogSignal& a = s_.analog[k];
    double v = a.from;
    if (a.ramp && a.periodMs > 0) {
      double p = ms / a.periodMs;
      // At column 100 (500 ms) a 0 to 1000 ramp over 1000 ms gives 500. The fraction stays below
      // 1, so the value falls back to from as each period ends. Without a ramp or a positive
      // period, from stands.
      v = a.from + (a.to - a.from) * (p - std::floor(p));
    }
    out[k] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
  }
}

}  // namespace sim
