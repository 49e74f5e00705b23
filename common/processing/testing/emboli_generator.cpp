/*
 * Draws a steady flow on noise and overlays the listed bursts that cover the current column.
 * column() leaves the time where it is, so a caller reads its gates first and then calls
 * advance(). All gates share one random state, so the order of the calls changes their noise.
 */
#include "common/processing/testing/emboli_generator.h"

#include <algorithm>
#include <cmath>

#include "common/processing/conditioning.h"
#include "sim/spectrum_truth.h"

EmboliSignal::EmboliSignal(const EmboliFlow& flow) : flow_(flow), state_(flow.seed ? flow.seed : 1) {
  // Where each processed bin comes from, as the simulated board places it.
  for (int p = 0; p < 256; ++p) toRaw_[p] = uint8_t(sim::rawBinOf(p, flow_.baseline));
}

uint32_t EmboliSignal::random() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

void EmboliSignal::column(int gate, ColonneSpectre& raw) {
  const EmboliFlow& f = flow_;
  const long t = column_;
  const int height = sim::steadyHeight(t, f.height, f.swing, f.period);
  float fwdGain = 1.0f;
  int broadband = 0;  // bins of each side lit by an artefact
  float broadLevel = 0.0f;
  for (const EmboliTruth& e : events_) {
    if (!(e.gates & (1u << gate))) continue;
    // The lag moves the whole burst on gates 1 and 3, so its duration stays the same.
    const long start = e.start + ((gate == 1 || gate == 3) ? e.lag : 0);
    if (t < start || t >= start + e.duration) continue;
    // Amplitude decibels: 12 dB is a gain of about 3.98, lifting a level of 30 to 119.
    const float gain = std::pow(10.0f, e.db / 20.0f);
    if (e.kind == EmboliTruth::Embolus) {
      // Overlapping bursts don't add up; the strongest gain wins.
      fwdGain = std::max(fwdGain, gain);
    } else {
      broadband = std::max(broadband, height + 20);
      broadLevel = std::max(broadLevel, float(f.level) * gain);
    }
  }
  const int z = zeroLineBin(f.baseline);
  uint8_t processed[256];
  for (int p = 0; p < 256; ++p) {
    const int d = p - z;
    int v = f.noise > 0 ? int(random() % uint32_t(f.noise + 1)) : 0;
    if (d >= 1 && d <= height) {
      const int j = f.jitter > 0 ? int(random() % uint32_t(2 * f.jitter + 1)) - f.jitter : 0;
      v = int(std::lround(float(f.level + j) * fwdGain));
    }
    // The maximum keeps flow bins already brighter than the artefact, and the zero line bin is
    // left out.
    if (broadband > 0 && d != 0 && std::abs(d) <= broadband) v = std::max(v, int(broadLevel));
    processed[p] = uint8_t(std::clamp(v, 0, 255));
  }
  for (int p = 0; p < 256; ++p) raw.bins[toRaw_[p]] = processed[p];
  for (uint16_t& w : raw.words) w = 0;
  raw.w(colw::kResolution) = 5;
}

std::vector<EmboliTruth> EmboliSignal::schedule(long length, long quiet, int spacing, int artefactEvery, int lag,
                                                uint32_t seed) {
  std::vector<EmboliTruth> out;
  uint32_t s = seed ? seed : 1;
  auto rnd = [&s]() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  long t = quiet;
  int k = 0;
  // Leaves room before the end for the longest burst, 30 columns, and a moderate lag.
  while (t + 100 < length) {
    EmboliTruth e;
    e.start = t;
    // With artefactEvery at 5, bursts 5, 10 and so on are artefacts; 0 gives emboli alone.
    if (artefactEvery > 0 && ++k % artefactEvery == 0) {
      e.kind = EmboliTruth::Artefact;
      e.gates = 0x0F;
      e.duration = 8 + int(rnd() % 10);
      e.db = 12.0f;
    } else {
      e.kind = EmboliTruth::Embolus;
      const bool left = rnd() % 2;
      e.gates = left ? 0x0C : 0x03;
      e.duration = 6 + int(rnd() % 25);
      e.db = 8.0f + float(rnd() % 23);
      e.lag = lag;
    }
    out.push_back(e);
    // Steps by spacing to 2 * spacing - 1 columns; spacing must be above 0, as it is the divisor.
    t += spacing + long(rnd() % uint32_t(spacing));
  }
  return out;
}
