// The simulated board's spectra against the processing core: the board
// places its bins where the host's rotation takes them, and its beats give
// the scenario's heart rate and RI.
#include <gtest/gtest.h>

#include <vector>

#include "common/processing/conditioning.h"
#include "common/processing/testing/beat_generator.h"
#include "common/processing/testing/board_columns.h"
#include "common/processing/traitement_spectre.h"
#include "common/processing/transfer_table.h"
#include "sim/scenario.h"
#include "sim/spectrum_truth.h"

namespace {

TEST(SimulatedBoard, RawBinOrderIsTheHostsRotation) {
  uint8_t identity[256], rotated[256];
  for (int i = 0; i < 256; ++i) identity[i] = uint8_t(i);
  for (int b = 0; b <= 127; ++b) {
    setColonneSpectre256(rotated, identity, int8_t(b));
    ASSERT_EQ(sim::zeroLineOf(b), zeroLineBin(int8_t(b)));
    for (int p = 0; p < 256; ++p) ASSERT_EQ(sim::rawBinOf(p, b), rotated[p]) << "baseline " << b << " bin " << p;
  }
}

float resolution50(int) { return 50.0f; }

TEST(SimulatedBoard, BeatsGiveTheScenarioHeartRateAndRI) {
  const char* scenarios[] = {
      "seed 3\ngate 0 model=beats period=160 vs=120 vd=40\n",
      "seed 9\ngate 0 model=beats direction=both period=70 vs=90 vd=25 rise=12 decay=45 baseline=80 invert=1\n",
      "seed 5\ngate 0 model=beats period=300 vs=100 vd=45 rise=20 decay=80 baseline=30 phase=0.4\n",
  };
  for (const char* text : scenarios) {
    SCOPED_TRACE(text);
    std::vector<std::string> errors;
    const sim::Scenario sc = sim::parseScenario(text, &errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    const sim::GateSignal& g = sc.signal.gates[0];
    sim::SignalGenerator board(sc.signal);
    sim::CommandState cmd;
    cmd.units[0].probeCode = 1;

    ProcessingEnv env;
    ParamSpectre param{};
    initStructParamSpectre(param);
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.calculResolution = resolution50;
    GateProcessing gp;
    initGateProcessing(gp, 4);
    const int32_t rows[4] = {0, 9, 10, 11};  // HR, RI, PI, S/D
    setIndices(gp.indices, rows, env.filter, 0);
    initIndices(env, gp);
    uint8_t table[256];
    setParamAffineSpectre(table, 16, 20);
    GateSettings s;
    s.tableAffine = table;
    s.baseline = int8_t(g.baseline);
    s.invert = g.invert;
    s.probeType = 1;
    std::vector<ColonneSpectre> store(12000);
    std::vector<ColonneSpectre*> ring(store.size());
    for (size_t i = 0; i < store.size(); ++i) ring[i] = &store[i];

    ColonneSpectre raw;
    for (int c = 0; c < 4000; ++c) {
      ASSERT_TRUE(board_testing::boardColumn(board, cmd, c, 0, raw));
      processGateColumn(env, gp, s, raw, ring.data(), int(ring.size()), c);
    }

    SyntheticFlow truthFlow;
    truthFlow.period = g.period;
    truthFlow.systolic = g.vs;
    truthFlow.diastolic = g.vd;
    truthFlow.rise = g.rise;
    truthFlow.decay = g.decay;
    const FlowTruth t = BeatGenerator::truthOf(truthFlow);
    EXPECT_EQ(t.heartRate, 12000 / g.period);
    ASSERT_EQ(gp.indices.forward[0].valid, 1);
    ASSERT_EQ(gp.indices.forward[1].valid, 1);
    EXPECT_NEAR(gp.indices.forward[0].value, float(t.heartRate), 1.0f);
    EXPECT_NEAR(gp.indices.forward[1].value, float(g.vs - g.vd) / float(g.vs), 0.03f);
  }
}

}  // namespace
