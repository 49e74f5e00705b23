// The truth models as the board draws them: heights in the host's bins at the
// scenario's baseline, no-beat stretch, linked-gate lag, artefacts on both sides.
#include "sim/spectrum_truth.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/scenario.h"

namespace {

// Envelope height of one side in the column as the host rotates it: the last
// bin from the zero line holding the flow level (noise stays below it).
int heightOf(const uint8_t raw[256], int baseline, bool invert, int side, int above) {
  const int z = sim::zeroLineOf(baseline);
  int h = 0;
  for (int d = 1; d < 128; ++d) {
    const int p = (z + side * d) & 0xFF;
    int r = sim::rawBinOf(p, baseline);
    if (invert) r = 255 - r;
    if (raw[r] > above) h = d;
  }
  return h;
}

sim::SignalScenario parse(const std::string& text) {
  std::vector<std::string> errors;
  sim::Scenario s = sim::parseScenario(text, &errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  return s.signal;
}

TEST(SpectrumTruth, BeatShape) {
  struct Case {
    int t, expected;
    bool to;
  } cases[] = {{0, 40, false}, {15, 120, false}, {45, 80, false}, {75, 40, false}, {99, 40, false},
               {0, 0, true},   {15, 120, true},  {75, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(sim::beatHeight(c.t, 100, 15, 60, 120, 40, c.to), c.expected) << c.t;
  // A decay longer than the beat is cut to it.
  EXPECT_EQ(sim::beatHeight(39, 40, 10, 60, 100, 20, false), 23);
}

TEST(SpectrumTruth, BoardDrawsTheBeatsOfTheScenario) {
  const sim::SignalScenario sc = parse(
      "seed 2\n"
      "gate 0 model=beats period=80 vs=100 vd=30 rise=10 decay=50 level=200 jitter=0 noise=20 baseline=40 "
      "flat_at_ms=1000 flat_ms=500\n"
      "gate 1 model=beats direction=both period=80 vs=90 vd=30 reverse_vs=50 reverse_vd=10 level=200 jitter=0 "
      "invert=1\n"
      "gate 2 model=beats to=1 period=80 vs=90 level=200 jitter=0\n");
  sim::SignalGenerator gen(sc);
  uint8_t raw[256];
  gen.spectrum(0, 10, {}, raw);  // systolic peak
  EXPECT_EQ(heightOf(raw, 40, false, +1, 100), 100);
  EXPECT_EQ(heightOf(raw, 40, false, -1, 100), 0);
  gen.spectrum(0, 79, {}, raw);  // end-diastole
  EXPECT_EQ(heightOf(raw, 40, false, +1, 100), 30);
  // No-beat stretch: columns 200..299 hold the end-diastolic height, then the
  // beat goes on from phase 200 % 80 = 40.
  for (int c : {200, 250, 299}) {
    gen.spectrum(0, c, {}, raw);
    EXPECT_EQ(heightOf(raw, 40, false, +1, 100), 30) << c;
  }
  gen.spectrum(0, 300 + 10, {}, raw);
  EXPECT_EQ(heightOf(raw, 40, false, +1, 100), sim::beatHeight(50, 80, 10, 50, 100, 30, false));
  gen.spectrum(1, 15, {}, raw);  // systolic peak (rise 15), both directions, made for an inverted gate
  EXPECT_EQ(heightOf(raw, 64, true, +1, 100), 90);
  EXPECT_EQ(heightOf(raw, 64, true, -1, 100), 50);
  gen.spectrum(2, 15, {}, raw);  // TO: ejection from 0, nothing between ejections
  EXPECT_EQ(heightOf(raw, 64, false, +1, 100), 90);
  gen.spectrum(2, 79, {}, raw);
  EXPECT_EQ(heightOf(raw, 64, false, +1, 100), 0);
  // Same seed, same column: same bins.
  sim::SignalGenerator again(sc);
  uint8_t a[256], b[256];
  gen.spectrum(0, 1234, {}, a);
  again.spectrum(0, 1234, {}, b);
  EXPECT_EQ(std::memcmp(a, b, 256), 0);
}

TEST(SpectrumTruth, EmboliLaggedInTheLinkedGateAndArtefactsOnBothSides) {
  const sim::SignalScenario sc = parse(
      "gate all model=steady jitter=0 noise=0\n"
      "embolus at_ms=5000 gate=0 energy_db=12 duration_ms=50 linked=1 lag_ms=15\n"
      "artefact at_ms=7500 gates=2 energy_db=12 duration_ms=40\n");
  sim::SignalGenerator gen(sc);
  uint8_t raw[256];
  auto peak = [&](int gate, long column) {
    gen.spectrum(gate, column, {}, raw);
    return raw[sim::rawBinOf(128 + 20, 64)];  // a forward flow bin
  };
  EXPECT_EQ(peak(0, 999), 30);
  EXPECT_EQ(peak(0, 1000), 119);  // 30 x 10^(12/20), rounded
  EXPECT_EQ(peak(0, 1009), 119);
  EXPECT_EQ(peak(0, 1010), 30);
  EXPECT_EQ(peak(1, 1002), 30);
  EXPECT_EQ(peak(1, 1003), 119);
  EXPECT_EQ(peak(1, 1012), 119);
  EXPECT_EQ(peak(1, 1013), 30);
  EXPECT_EQ(peak(2, 1000), 30);
  gen.spectrum(2, 1500, {}, raw);
  const int h = sim::steadyHeight(1500, 50, 10, 160);
  EXPECT_EQ(heightOf(raw, 64, false, +1, 100), h + 20);
  EXPECT_EQ(heightOf(raw, 64, false, -1, 100), h + 20);
  gen.spectrum(3, 1500, {}, raw);
  EXPECT_EQ(heightOf(raw, 64, false, -1, 0), 0);
}

TEST(SpectrumTruth, BadTruthKeysAreRejected) {
  for (const char* line : {"gate 0 model=pulse", "gate 0 model=beats baseline=128", "gate 0 model=beats to=2",
                           "gate 0 model=beats vs=1.5", "embolus at_ms=0 gate=1 linked=1",
                           "embolus at_ms=0 gate=0 linked=4"}) {
    std::vector<std::string> errors;
    sim::parseScenario(line, &errors);
    EXPECT_EQ(errors.size(), 1u) << line;
  }
}

}  // namespace
