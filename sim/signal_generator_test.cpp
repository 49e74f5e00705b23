#include "sim/signal_generator.h"

#include "sim/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

int sum(const uint8_t* b, int from, int to) {
  int s = 0;
  for (int i = from; i < to; ++i) s += b[i];
  return s;
}

TEST(SignalGenerator, DeterministicFromTheSeed) {
  sim::SignalScenario sc;
  sc.seed = 5;
  sim::SignalGenerator a(sc), b(sc);
  sc.seed = 6;
  sim::SignalGenerator c(sc);
  uint8_t x[256], y[256], z[256];
  a.spectrum(1, 1234, {}, x);
  b.spectrum(1, 1234, {}, y);
  c.spectrum(1, 1234, {}, z);
  EXPECT_EQ(std::memcmp(x, y, 256), 0);
  EXPECT_NE(std::memcmp(x, z, 256), 0);
}

// The envelope beats at the heart rate between the diastolic and systolic shifts.
TEST(SignalGenerator, PulsatileEnvelope) {
  sim::SignalScenario sc;
  sc.gates[0].heartRate = 60;  // one beat = 200 columns
  sc.gates[0].systolicHz = 1500;
  sc.gates[0].diastolicHz = 400;
  sim::SignalGenerator g(sc);
  double lo = 1e9, hi = 0;
  int peak = 0;
  for (int c = 0; c < 200; ++c) {
    double e = g.envelopeHz(0, c);
    if (e > hi) hi = e, peak = c;
    lo = std::min(lo, e);
  }
  EXPECT_NEAR(hi, 1500, 30);
  EXPECT_NEAR(lo, 400, 30);
  EXPECT_LT(peak, 40);  // systole early in the cycle
  EXPECT_NEAR(g.envelopeHz(0, 17), g.envelopeHz(0, 217), 1e-6);
}

TEST(SignalGenerator, FlowDirectionEmboliAndArtefacts) {
  sim::SignalScenario sc;
  sc.gates[0].direction = 1;
  sc.gates[1].direction = -1;
  sc.gates[2].direction = 0;
  sc.emboli.push_back({100, 0, 30, 4});
  sc.artefacts.push_back({300, 0x3, 30, 8});
  sim::SignalGenerator g(sc);
  sim::Acquisition acq;
  acq.resolutionHz = 20;  // the systolic shift stays below half the sampling rate
  acq.levelDb = -9;       // the monitoring's default power: the flow well below 255
  uint8_t s[256];
  g.spectrum(0, 20, acq, s);
  EXPECT_GT(sum(s, 140, 250), 3 * sum(s, 6, 116));  // towards the probe: above bin 128
  g.spectrum(1, 20, acq, s);
  EXPECT_GT(sum(s, 6, 116), 3 * sum(s, 140, 250));
  g.spectrum(2, 20, acq, s);
  EXPECT_GT(sum(s, 6, 116), 1000);
  EXPECT_GT(sum(s, 140, 250), 1000);

  uint8_t before[256], during[256];
  g.spectrum(0, 98, acq, before);
  g.spectrum(0, 101, acq, during);
  EXPECT_GT(sum(during, 129, 256), sum(before, 129, 256) + 2000);  // the embolus, forward only
  EXPECT_LT(std::abs(sum(during, 0, 127) - sum(before, 0, 127)), 600);
  EXPECT_GT(g.embolusFactor(0, 101), 10);
  EXPECT_EQ(g.embolusFactor(1, 101), 0);

  g.spectrum(1, 298, acq, before);
  g.spectrum(1, 303, acq, during);
  EXPECT_GT(sum(during, 0, 127), sum(before, 0, 127) + 2000);  // artefact: both sides
  EXPECT_GT(sum(during, 129, 256), sum(before, 129, 256) + 2000);
  EXPECT_EQ(g.artefactFactor(2, 303), 0);
}

// Scenario keys for a probe knock seen in one direction, a probe slip and a
// slow drift of the flow's level, in the Doppler and the truth models.
TEST(SignalGenerator, OneSidedArtefactSignalLossAndDrift) {
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(
      "gate 0 direction=both\n"
      "gate 1 model=steady\n"
      "gate 2 drift_db_per_min=-6\n"
      "gate 3 model=steady drift_db_per_min=6\n"
      "artefact at_ms=1500 gates=0,1 energy_db=30 duration_ms=40 direction=reverse\n"
      "loss at_ms=5000 gates=0,1 duration_ms=1500\n",
      &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  ASSERT_EQ(sc.signal.losses.size(), 1u);
  EXPECT_EQ(sc.signal.losses[0].column, 1000);
  EXPECT_EQ(sc.signal.losses[0].durationColumns, 300);
  EXPECT_EQ(sc.signal.losses[0].gateMask, 0x3u);
  EXPECT_EQ(sc.signal.artefacts[0].direction, -1);
  sim::SignalGenerator g(sc.signal);
  sim::Acquisition acq;
  acq.resolutionHz = 20;
  uint8_t before[256], during[256];
  for (int gate : {0, 1}) {
    SCOPED_TRACE(gate);
    g.spectrum(gate, 299, acq, before);
    g.spectrum(gate, 303, acq, during);
    EXPECT_GT(sum(during, 0, 127), sum(before, 0, 127) + 2000);  // away from the probe only
    EXPECT_LT(std::abs(sum(during, 129, 256) - sum(before, 129, 256)), 800);
    // The slip: the noise floor alone, then the flow again.
    g.spectrum(gate, 1100, acq, during);
    EXPECT_LT(*std::max_element(during, during + 256), 25);
    g.spectrum(gate, 1300, acq, during);
    EXPECT_GT(*std::max_element(during, during + 256), 25);
  }
  EXPECT_FALSE(g.signalLost(2, 1100));
  // 10 minutes at -6 dB a minute: the flow 60 dB down; +6: the truth level capped at 255.
  EXPECT_NEAR(g.driftFactor(2, 120000), 0.001, 1e-6);
  g.spectrum(2, 12000, acq, before);
  g.spectrum(2, 120000, acq, during);
  EXPECT_LT(sum(during, 129, 256) * 2, sum(before, 129, 256));
  g.spectrum(3, 0, acq, before);
  g.spectrum(3, 12000, acq, during);  // 1 minute: 30 x 2 = 60 in the flow
  EXPECT_LE(*std::max_element(before, before + 256), 32);
  EXPECT_GE(*std::max_element(during, during + 256), 58);
}

TEST(SignalGenerator, SoundMModeAndAnalogInputs) {
  sim::SignalScenario sc;
  sc.analog[0] = {false, 123, 0, 0};
  sc.analog[1] = {true, 0, 1000, 1000};
  sim::SignalGenerator g(sc);
  int16_t in[8];
  g.analog(100, in);  // 500 ms into a 1 s ramp
  EXPECT_EQ(in[0], 123);
  EXPECT_EQ(in[1], 500);
  EXPECT_EQ(in[7], 0);

  // I/Q of forward flow: Q follows I a quarter turn later (positive frequency).
  int16_t iq[2 * 125];
  double cross = 0;
  for (int c = 0; c < 40; ++c) {
    g.sound(0, c, 25000, {}, 125, iq);
    for (int n = 1; n < 125; ++n) cross += double(iq[2 * (n - 1)]) * iq[2 * n + 1] - double(iq[2 * (n - 1) + 1]) * iq[2 * n];
  }
  EXPECT_GT(cross, 0);

  uint8_t m[32];
  g.mmode(0, 10, {}, m);
  EXPECT_GT(m[15], 127);  // flow towards the probe in the vessel's cells
}

}  // namespace
