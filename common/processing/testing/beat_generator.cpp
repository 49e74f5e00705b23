/*
 * Builds each column in processed order, where heights count from the zero line, then moves the
 * bins to their raw positions. next() turns the beat phase into envelope heights, fills the bins
 * and steps the phase, so successive calls form a beat. truthOf() samples the same beat shape over
 * one period.
 */
#include "common/processing/testing/beat_generator.h"

#include <algorithm>

#include "common/processing/conditioning.h"
#include "sim/spectrum_truth.h"

// The beat shape and the raw bin order are the simulated board's own.
using sim::beatHeight;

BeatGenerator::BeatGenerator(const SyntheticFlow& flow) : flow_(flow), state_(flow.seed ? flow.seed : 1) {
  // Where each processed bin comes from, as the simulated board places it.
  for (int p = 0; p < 256; ++p) toRaw_[p] = uint8_t(sim::rawBinOf(p, flow_.baseline));
}

// A xorshift state of zero would stay zero for good, which is why the constructor turns seed 0
// into 1.
uint32_t BeatGenerator::random() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int BeatGenerator::heightAt(int t, bool reverse) const {
  const SyntheticFlow& f = flow_;
  if (reverse) return beatHeight(t, f.period, f.rise, f.decay, f.reverseSystolic, f.reverseDiastolic, false);
  return beatHeight(t, f.period, f.rise, f.decay, f.systolic, f.diastolic, f.toProbe);
}

void BeatGenerator::next(ColonneSpectre& raw) {
  const SyntheticFlow& f = flow_;
  const int t = flat_ ? f.period - 1 : phase_;
  const bool fwd = f.kind != SyntheticFlow::Reverse;
  const bool rev = f.kind != SyntheticFlow::Forward && !f.toProbe;
  int hf = 0, hr = 0;
  if (fwd) hf = heightAt(t, false);
  // A purely reverse flow takes the main systolic and diastolic heights; a bidirectional one uses
  // the separate reverse pair.
  if (rev) hr = f.kind == SyntheticFlow::Reverse ? beatHeight(t, f.period, f.rise, f.decay, f.systolic, f.diastolic, false)
                                                 : heightAt(t, true);

  uint8_t processed[256];
  const int z = zeroLineBin(f.baseline);
  for (int p = 0; p < 256; ++p) {
    const int d = p - z;  // bins above (+) or below (-) the zero line
    bool inFlow = (d >= 1 && d <= hf) || (d <= -1 && -d <= hr);
    int v;
    if (inFlow) {
      // The remainder takes 2 * levelJitter + 1 values: a jitter of 8 gives 0..16, shifted to
      // -8..8.
      const int j = f.levelJitter > 0 ? int(random() % uint32_t(2 * f.levelJitter + 1)) - f.levelJitter : 0;
      v = std::clamp(f.level + j, 0, 255);
    } else {
      v = f.noise > 0 ? int(random() % uint32_t(f.noise + 1)) : 0;
    }
    processed[p] = uint8_t(v);
  }
  uint8_t oriented[256] = {};
  for (int p = 0; p < 256; ++p) oriented[toRaw_[p]] = processed[p];
  // Inversion mirrors the column after placement, so raw bin 0 takes oriented bin 255.
  for (int i = 0; i < 256; ++i) raw.bins[i] = f.invert ? oriented[255 - i] : oriented[i];
  for (uint16_t& w : raw.words) w = 0;
  raw.w(colw::kResolution) = f.resolutionCode;
  raw.w(colw::kModeHS) = f.modeHS;

  ++column_;
  if (!flat_) phase_ = (phase_ + 1) % std::max(f.period, 1);
}

FlowTruth BeatGenerator::truthOf(const SyntheticFlow& f) {
  FlowTruth t{};
  t.heartRate = f.period > 0 ? 12000 / f.period : 0;
  long sum = 0;
  int vmin = 1 << 30, vs = 0;
  for (int i = 0; i < f.period; ++i) {
    const int h = beatHeight(i, f.period, f.rise, f.decay, f.systolic, f.diastolic, f.toProbe);
    sum += h;
    vmin = std::min(vmin, h);
    vs = std::max(vs, h);
  }
  t.vs = vs;
  t.vd = beatHeight(f.period - 1, f.period, f.rise, f.decay, f.systolic, f.diastolic, f.toProbe);
  t.vmin = vmin;
  t.meanHeight = f.period > 0 ? float(sum) / float(f.period) : 0.0f;
  // A ratio with a zero divisor reads 0. With vs 120 and vd 40, ri is 0.67 and sd is 3.
  t.ri = vs ? float(vs - t.vd) / float(vs) : 0.0f;
  t.sd = t.vd ? float(vs) / float(t.vd) : 0.0f;
  t.pi = t.meanHeight != 0.0f ? float(vs - vmin) / t.meanHeight : 0.0f;
  return t;
}
