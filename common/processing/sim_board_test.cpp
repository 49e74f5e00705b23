// The simulated board's spectra against the processing core: the board
// places its bins where the host's rotation takes them, and its beats give
// the scenario's heart rate and RI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/processing/conditioning.h"
#include "common/processing/testing/beat_generator.h"
#include "common/processing/testing/board_columns.h"
#include "common/processing/traitement_spectre.h"
#include "common/processing/transfer_table.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "sim/scenario.h"
#include "sim/spectrum_truth.h"

namespace {

float resolution50(int) { return 50.0f; }


TEST(SimulatedBoard, RawBinOrderIsTheHostsRotation) {
  uint8_t identity[256], rotated[256];
  for (int i = 0; i < 256; ++i) identity[i] = uint8_t(i);
  for (int b = 0; b <= 127; ++b) {
    setColonneSpectre256(rotated, identity, int8_t(b));
    ASSERT_EQ(sim::zeroLineOf(b), zeroLineBin(int8_t(b)));
    for (int p = 0; p < 256; ++p) ASSERT_EQ(sim::rawBinOf(p, b), rotated[p]) << "baseline " << b << " bin " << p;
  }
}

// One gate of the processing core fed with the board's blocks: HR, RI, PI
// and S/D as its forward indices, the display table of gain 16.
struct BoardGate {
  sim::SignalGenerator board;
  sim::CommandState cmd;
  ProcessingEnv env;
  ParamSpectre param{};
  GateProcessing gp;
  uint8_t table[256];
  GateSettings s;
  std::vector<ColonneSpectre> store = std::vector<ColonneSpectre>(12000);
  std::vector<ColonneSpectre*> ring = std::vector<ColonneSpectre*>(12000);
  long column = 0;

  explicit BoardGate(const sim::Scenario& sc) : board(sc.signal) {
    const sim::GateSignal& g = sc.signal.gates[0];
    cmd.units[0].probeCode = 1;
    initStructParamSpectre(param);
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.calculResolution = resolution50;
    initGateProcessing(gp, 4);
    const int32_t rows[4] = {0, 9, 10, 11};  // HR, RI, PI, S/D
    setIndices(gp.indices, rows, env.filter, 0);
    initIndices(env, gp);
    setParamAffineSpectre(table, 16, 20);
    s.tableAffine = table;
    s.baseline = int8_t(g.baseline);
    s.invert = g.invert;
    s.probeType = 1;
    for (size_t i = 0; i < store.size(); ++i) ring[i] = &store[i];
  }
  void run(long columns) {
    ColonneSpectre raw;
    for (long i = 0; i < columns; ++i, ++column) {
      ASSERT_TRUE(board_testing::boardColumn(board, cmd, column, 0, raw));
      processGateColumn(env, gp, s, raw, ring.data(), int(ring.size()), int(column % 12000));
    }
  }
};

sim::Scenario scenarioOf(const std::string& text) {
  std::vector<std::string> errors;
  sim::Scenario sc = sim::parseScenario(text, &errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  return sc;
}

TEST(SimulatedBoard, BeatsGiveTheScenarioHeartRateAndRI) {
  const char* scenarios[] = {
      "seed 3\ngate 0 model=beats period=160 vs=120 vd=40\n",
      "seed 9\ngate 0 model=beats direction=both period=70 vs=90 vd=25 rise=12 decay=45 baseline=80 invert=1\n",
      "seed 5\ngate 0 model=beats period=300 vs=100 vd=45 rise=20 decay=80 baseline=30 phase=0.4\n",
  };
  for (const char* text : scenarios) {
    SCOPED_TRACE(text);
    const sim::Scenario sc = scenarioOf(text);
    const sim::GateSignal& g = sc.signal.gates[0];
    BoardGate b(sc);
    b.run(4000);
    GateProcessing& gp = b.gp;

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

// An hour of dim flow with a probe knock every 15 s, run as fast as the core
// goes: every minute the indices are valid and right. (With the noise
// estimate rounded at every column each knock raised it for good; after a
// few minutes the envelope threshold stood above the flow and no beat was
// found again.)
TEST(SimulatedBoard, HourOfDimFlowWithArtefactsKeepsItsIndices) {
  std::string text = "seed 12\ngate 0 model=beats period=100 vs=80 vd=30 rise=12 decay=50 level=40 noise=20\n";
  for (int s = 10; s < 3600; s += 15)
    text += "artefact at_ms=" + std::to_string(s * 1000) + " gates=0 energy_db=20 duration_ms=40\n";
  const sim::Scenario sc = scenarioOf(text);
  BoardGate b(sc);
  const StructIndice& hr = b.gp.indices.forward[0];
  const StructIndice& ri = b.gp.indices.forward[1];
  for (int minute = 1; minute <= 60; ++minute) {
    b.run(12000);
    SCOPED_TRACE(testing::Message() << "minute " << minute);
    ASSERT_EQ(hr.valid, 1);
    ASSERT_EQ(ri.valid, 1);
    ASSERT_NEAR(hr.value, 120.0f, 2.0f);
    ASSERT_NEAR(ri.value, 50.0f / 80.0f, 0.15f);  // a dim flow's beats scatter
  }
  EXPECT_LT(b.gp.env.noise, 60.0f);
}

float medianOf(std::vector<float> v) {
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Every index update of a gate (HR, RI, PI and end-diastolic velocity, the
// filter off): the column, the values and the beat's end-diastolic height.
struct BeatLog {
  struct Beat {
    long column;
    float hr, ri, pi;
    int vd;
  };
  std::vector<Beat> beats;
  void run(BoardGate& b, long columns) {
    for (long i = 0; i < columns; ++i) {
      const CalculIndice before = b.gp.calcul;
      b.run(1);
      const CalculIndice& c = b.gp.calcul;
      const StructIndice* e = b.gp.indices.forward;
      const bool updated = c.period != before.period || c.sysHeight != before.sysHeight ||
                           c.edHeight != before.edHeight || c.sumHeights != before.sumHeights ||
                           c.noBeat != before.noBeat;
      if (updated && e[0].valid) beats.push_back({b.column - 1, e[0].value, e[1].value, e[2].value, c.edHeight});
    }
  }
};

// A poor window (a dim flow close to a loud floor, its bins jittering) and a
// clean one: the medians of the end-diastolic height, RI and PI over a
// minute are within 5 % of the truth, and the clean one's within 1 %. (The noise mean went whole into the
// threshold: on the poor window it lifted it into the weak diastole, Vd read
// 10 % low and RI and PI 6 % and 7 % high.)
TEST(SimulatedBoard, PoorWindowKeepsItsDiastoleAndCleanStaysExact) {
  struct Case {
    const char* flow;
    float tolerance;
  } cases[] = {
      {"level=45 noise=30 jitter=15", 0.05f},
      {"level=80", 0.01f},
  };
  const float truthPi = 50.0f / ((12 * 55 + 50 * 55 + 38 * 30) / 100.0f);  // (vs - vd) / mean
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    BoardGate b(scenarioOf(std::string("seed 3\ngate 0 model=beats period=100 vs=80 vd=30 rise=12 decay=50 ") + c.flow +
                           "\n"));
    BeatLog log;
    log.run(b, 12000);
    ASSERT_GT(log.beats.size(), 30u);
    std::vector<float> vd, ri, pi;
    for (const BeatLog::Beat& beat : log.beats) {
      vd.push_back(float(beat.vd));
      ri.push_back(beat.ri);
      pi.push_back(beat.pi);
    }
    EXPECT_NEAR(medianOf(vd), 30.0f, 30.0f * c.tolerance);
    EXPECT_NEAR(medianOf(ri), 50.0f / 80.0f, 50.0f / 80.0f * c.tolerance);
    EXPECT_NEAR(medianOf(pi), truthPi, truthPi * c.tolerance);
  }
}

// A minute of a gate's flow (seed 11, Vs 80, Vd 30, the window's period,
// level, noise and jitter): the medians of HR, end-diastolic height, RI and
// PI over its index updates are the flow's, Vd, RI and PI within 5 %.
void expectMediansNearTheTruth(const std::string& window) {
  SCOPED_TRACE(window);
  const sim::Scenario sc = scenarioOf("seed 11\ngate 0 model=beats vs=80 vd=30 rise=12 decay=50 " + window + "\n");
  const sim::GateSignal& g = sc.signal.gates[0];
  float sum = 0.0f;
  for (int t = 0; t < g.period; ++t) sum += float(sim::beatHeight(t, g.period, g.rise, g.decay, g.vs, g.vd, false));
  const float truthRi = float(g.vs - g.vd) / float(g.vs), truthPi = float(g.vs - g.vd) / (sum / float(g.period));
  BoardGate b(sc);
  BeatLog log;
  log.run(b, 12000);
  ASSERT_GT(log.beats.size(), 30u);
  std::vector<float> hr, vd, ri, pi;
  for (const BeatLog::Beat& beat : log.beats) {
    hr.push_back(beat.hr);
    vd.push_back(float(beat.vd));
    ri.push_back(beat.ri);
    pi.push_back(beat.pi);
  }
  EXPECT_EQ(medianOf(hr), float(12000 / g.period));
  EXPECT_NEAR(medianOf(vd), float(g.vd), 0.05f * float(g.vd));
  EXPECT_NEAR(medianOf(ri), truthRi, 0.05f * truthRi);
  EXPECT_NEAR(medianOf(pi), truthPi, 0.05f * truthPi);
}

// Poor windows at 40, 70, 100 and 150 beats a minute, their flow one to
// three display steps above the floor and its bins jittering by up to 20:
// the medians of the end-diastolic height, RI and PI over a minute are
// within 5 % of the truth. (The threshold judged the side by its brightest
// bin, which the jitter lifts far above a weak flow: it stood inside the
// diastole, Vd read 7-17 % low, RI 4-10 % and PI 3-11 % high. Judged by the
// flow's own level it still let single columns through, the jitter's dips
// below it, and one of them set the cycle's minimum and end-diastole: the
// darkest windows read Vd 7-17 % low, RI up to 13 % and PI 14 % high.)
TEST(SimulatedBoard, PoorWindowsAtEveryHeartRateKeepTheirIndices) {
  const char* windows[] = {
      "period=80 level=45 noise=30 jitter=20",  "period=300 level=50 noise=30 jitter=20",
      "period=100 level=40 noise=30 jitter=15", "period=171 level=50 noise=30 jitter=20",
      "period=300 level=45 noise=30 jitter=15", "period=171 level=45 noise=30 jitter=20",
      "period=80 level=40 noise=20 jitter=20",  "period=100 level=40 noise=30 jitter=20",
      "period=171 level=40 noise=30 jitter=20", "period=300 level=40 noise=20 jitter=20",
      "period=300 level=45 noise=30 jitter=20",
  };
  for (const char* window : windows) expectMediansNearTheTruth(window);
}

// Steady dim flows (one to three display steps above the floor, their bins
// barely jittering) at 70 and 150 beats a minute: the medians of the
// end-diastolic height, RI and PI are within 5 % of the truth. (Judged by
// the mean level under its envelope, which takes in the envelope's falling
// edge, the threshold fell to about a quarter of the flow's level: every
// height read two bins high, Vd 7 % high and PI 4-6 % low, and at level 45
// only 7 beats of 150 a minute were measured.)
TEST(SimulatedBoard, SteadyDimFlowsKeepTheirIndices) {
  const char* flows[] = {
      "period=80 level=40 noise=20 jitter=2",  "period=80 level=45 noise=30 jitter=2",
      "period=80 level=50 noise=20 jitter=2",  "period=171 level=40 noise=30 jitter=2",
      "period=171 level=45 noise=20 jitter=2", "period=171 level=50 noise=30 jitter=2",
      "period=300 level=40 noise=30 jitter=2",
  };
  for (const char* flow : flows) expectMediansNearTheTruth(flow);
}

// Clean flows with no flat diastole: the decay runs straight into the next
// upstroke, whose foot is the cycle's only low point. Over a minute the
// medians of RI and PI are the flow's within 2 %, the end-diastolic height
// within a bin.
// (The peak search closed the valley where its smoothed slope turned, two
// columns before the foot: end-diastole read 2 bins high, Vd 5-7 % and RI
// 3-4 % low on every beat.)
TEST(SimulatedBoard, CleanFlowsWithoutAFlatDiastoleKeepTheirIndices) {
  const char* flows[] = {
      "period=70 vs=80 vd=30 rise=12 decay=60 level=80",
      "period=100 vs=80 vd=30 rise=12 decay=90 level=120",
      "period=80 vs=100 vd=40 rise=10 decay=70 level=200",
      "period=160 vs=120 vd=40 rise=15 decay=150 level=80",
      "period=300 vs=100 vd=45 rise=20 decay=280 level=120",
  };
  for (const char* flow : flows) {
    SCOPED_TRACE(flow);
    const sim::Scenario sc = scenarioOf(std::string("seed 3\ngate 0 model=beats ") + flow + "\n");
    const sim::GateSignal& g = sc.signal.gates[0];
    float sum = 0.0f;
    for (int t = 0; t < g.period; ++t) sum += float(sim::beatHeight(t, g.period, g.rise, g.decay, g.vs, g.vd, false));
    const float truthRi = float(g.vs - g.vd) / float(g.vs), truthPi = float(g.vs - g.vd) / (sum / float(g.period));
    BoardGate b(sc);
    b.run(200);
    std::vector<float> vd, ri, pi;
    const StructIndice* e = b.gp.indices.forward;
    for (long i = 0; i < 12000; ++i) {
      b.run(1);
      if (b.gp.result.counter != 0 || !e[1].valid) continue;  // no beat counted at this column
      vd.push_back(float(b.gp.calcul.edHeight));
      ri.push_back(e[1].value);
      pi.push_back(e[2].value);
    }
    ASSERT_GE(vd.size(), size_t(12000 / g.period - 3));
    EXPECT_NEAR(medianOf(vd), float(g.vd), 1.0f);
    EXPECT_NEAR(medianOf(ri), truthRi, 0.02f * truthRi);
    EXPECT_NEAR(medianOf(pi), truthPi, 0.02f * truthPi);
  }
}

// A display gain step, down or up, between any two of the gains a clinician
// can set, on the board's own flow (as the monitoring programs its 2 MHz
// gate) and on a dim and a poor window's flow: a second after the step the
// envelope is there wherever a gate shown at that gain from the start shows
// it, and every heart rate measured after the step is the flow's. (The noise
// estimate learned on the bright display held the threshold above the
// dimmed flow: after 28 to 4 the envelope stayed empty, and beats and
// emboli went unmeasured, for as long as the gain stayed low.)
TEST(SimulatedBoard, DisplayGainStepsLeaveTheEnvelopeAndTheBeats) {
  // Each flow, its heart rate, how far its own beats scatter, and the
  // highest display gain at which it can be measured at all (above it the
  // floor's noise fills the display).
  struct Flow {
    const char* scenario;
    float heartRate, scatter;
    int topGain;
  } flows[] = {
      {"seed 1\n", 72.0f, 2.0f, 32},
      {"seed 1\ngate 0 model=beats period=100 vs=80 vd=30 level=60 noise=20\n", 120.0f, 2.0f, 28},
      {"seed 1\ngate 0 model=beats period=171 vs=80 vd=30 level=45 noise=30 jitter=15\n", 70.0f, 6.0f, 28},
  };
  constexpr int kGains[] = {0, 4, 8, 12, 16, 20, 24, 28, 32};
  constexpr long kSettled = 2000, kAfter = 1000, kSecond = 200;
  for (const Flow& f : flows)
    for (int from : kGains)
      for (int to : kGains) {
        if (from == to || from > f.topGain || to > f.topGain) continue;
        SCOPED_TRACE(testing::Message() << f.scenario << "display gain " << from << " to " << to);
        const sim::Scenario sc = scenarioOf(f.scenario);
        BoardGate stepped(sc), shown(sc);  // shown: at the new gain from the start
        for (BoardGate* b : {&stepped, &shown}) {
          b->cmd.units[0].power = uint8_t(getPowerValue(0, 2, 0));
          b->cmd.channels[0].gain = 7;
          b->cmd.prf = uint8_t(tab_PRF[3]);
          setParamAffineSpectre(b->table, b == &stepped ? from : to, 20);
          b->run(kSettled);
        }
        setParamAffineSpectre(stepped.table, to, 20);
        const StructIndice& hr = stepped.gp.indices.forward[0];
        int lost = 0, longestLost = 0;  // a poor window's envelope flickers: a column or two may differ
        for (long i = 0; i < kAfter; ++i) {
          stepped.run(1);
          shown.run(1);
          const int c = int((stepped.column - 1) % 12000);
          const bool gone =
              stepped.store[size_t(c)].w(colw::kFwdHeight) == 0 && shown.store[size_t(c)].w(colw::kFwdHeight) != 0;
          lost = i >= kSecond && gone ? lost + 1 : 0;
          longestLost = std::max(longestLost, lost);
          if (stepped.gp.result.counter == 0 && hr.valid) {
            ASSERT_NEAR(hr.value, f.heartRate, f.scatter + 1.0f) << "column " << i;
          }
        }
        EXPECT_LE(longestLost, 2) << "columns in a row without the envelope, a second after the step";
      }
}

// Scale steps (the resolution keys, one step or two, up and down, at every
// phase of the beat) on the board's own flow, each column carrying the
// resolution it was taken at: every velocity measured after the step is the
// flow's, as measured before it. (A beat that straddled the step mixed bins
// of two resolutions and was converted at the new one: one beat read some
// 30 % high on every step, Vs 85 for 65.)
TEST(SimulatedBoard, ScaleStepsGiveNoBeatOfTwoResolutions) {
  const struct Step {
    int from, to;
  } steps[] = {{3, 4}, {4, 3}, {3, 5}, {5, 3}, {2, 3}};
  constexpr int kRows[4] = {0, 1, 5, 12};  // HR, Vs, Vd, Vm
  for (const Step& st : steps)
    for (long phase = 0; phase < 166; phase += 33) {
      SCOPED_TRACE(testing::Message() << "resolution " << st.from << " to " << st.to << ", "
                                      << phase << " columns into the beat");
      BoardGate b(scenarioOf("seed 2\n"));
      b.env.calculResolution = calculResolution;
      setIndices(b.gp.indices, kRows, b.env.filter, 0);
      initIndices(b.env, b.gp);
      b.cmd.units[0].power = uint8_t(getPowerValue(0, 2, 0));
      b.cmd.channels[0].gain = 7;
      setParamAffineSpectre(b.table, 12, 20);
      const StructIndice* e = b.gp.indices.forward;
      std::vector<float> before[4];
      auto column = [&](int code) {
        b.s.resolutionCode = code;
        b.cmd.prf = uint8_t(tab_PRF[code]);
        uint8_t block[sim::kLocalBlockSize];
        ColonneSpectre raw;
        sim::buildColumnBlock(b.board, b.cmd, b.column, std::nullopt, block);
        ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(0), raw, uint16_t(code)));
        processGateColumn(b.env, b.gp, b.s, raw, b.ring.data(), int(b.ring.size()), int(b.column % 12000));
        ++b.column;
      };
      const long stepAt = 2000 + phase;
      while (b.column < stepAt) {
        column(st.from);
        if (b.column > 400 && b.gp.result.counter == 0 && e[0].valid)
          for (int k = 0; k < 4; ++k) before[k].push_back(e[k].value);
      }
      ASSERT_GT(before[0].size(), 8u);
      float truth[4];
      for (int k = 0; k < 4; ++k) truth[k] = medianOf(before[k]);
      int measured = 0;
      while (b.column < stepAt + 1000) {
        column(st.to);
        if (b.gp.result.counter != 0 || !e[0].valid) continue;
        ++measured;
        for (int k = 0; k < 4; ++k)
          ASSERT_NEAR(e[k].value, truth[k], 0.08f * truth[k] + 1.0f)
              << "row " << kRows[k] << ", " << b.column - stepAt << " columns after the step";
      }
      EXPECT_GE(measured, 5);
    }
}

// Signal losses of 1 to 2 s in a beating flow (70 a minute): no beat that
// spans the loss is shown; every index update around it is a beat of the
// flow (before, the beat that ended in the loss read PI 2.9 for 1.1, and
// those across it HR 35, 34 and 23). The measurement starts again after the
// loss, and a flow whose diastole stops each beat keeps its indices.
TEST(SimulatedBoard, BeatsSpanningASignalLossAreNotShown) {
  const float truthPi = 60.0f / ((15 * 70 + 60 * 70 + 96 * 40) / 171.0f);
  for (int lossMs : {1000, 1500, 2000}) {
    SCOPED_TRACE(testing::Message() << "loss " << lossMs << " ms");
    BoardGate b(scenarioOf("seed 4\ngate 0 model=beats period=171 vs=100 vd=40 rise=15 decay=60\n"
                           "loss at_ms=20000 duration_ms=" + std::to_string(lossMs) + "\n"));
    BeatLog log;
    log.run(b, 3900);
    const size_t before = log.beats.size();
    log.run(b, 1200 + lossMs / 5);
    bool resumed = false;
    for (size_t i = before; i < log.beats.size(); ++i) {
      const BeatLog::Beat& beat = log.beats[i];
      SCOPED_TRACE(testing::Message() << "column " << beat.column);
      EXPECT_NEAR(beat.hr, 70.0f, 1.0f);
      EXPECT_NEAR(beat.pi, truthPi, truthPi * 0.08f);
      EXPECT_NEAR(beat.ri, 0.6f, 0.02f);
      resumed |= beat.column > 4000 + lossMs / 5;
    }
    EXPECT_TRUE(resumed);
  }
  // Diastolic flow that stops every beat: the silence is the flow's own.
  BoardGate b(scenarioOf("seed 4\ngate 0 model=beats period=150 vs=100 vd=0 rise=15 decay=40\n"));
  BeatLog log;
  log.run(b, 3000);
  ASSERT_GE(log.beats.size(), 3u);
  EXPECT_EQ(b.gp.indices.forward[0].valid, 1);
  EXPECT_NEAR(log.beats.back().hr, 80.0f, 1.0f);
}

// The first index set after a start, whatever the phase the flow starts
// at: its PI is the flow's, as its own velocities give it. (The first beat
// only arms the measurement and left the next cycle's running minimum at the
// inputs' 0: that PI read Vs / Vm, 1.76 for 1.08.)
TEST(SimulatedBoard, FirstIndexSetAfterAStartHasTheFlowsPI) {
  const float truthPi = 60.0f / ((15 * 70 + 60 * 70 + 96 * 40) / 171.0f);
  for (int tenth = 0; tenth < 10; ++tenth) {
    SCOPED_TRACE(testing::Message() << "phase 0." << tenth);
    BoardGate b(scenarioOf("seed 4\ngate 0 model=beats period=171 vs=100 vd=40 rise=15 decay=60 phase=0." +
                           std::to_string(tenth) + "\n"));
    const StructIndice& pi = b.gp.indices.forward[2];
    while (!pi.valid && b.column < 1200) b.run(1);
    ASSERT_EQ(pi.valid, 1);
    EXPECT_NEAR(pi.value, truthPi, truthPi * 0.08f);
    EXPECT_NEAR(b.gp.calcul.minHeight, 40, 1);  // the flow's minimum: its diastole
  }
}

// A signal loss that begins at any phase of the cycle, of 0.5 s to 10 s:
// at no column does the gate show a valid index that the flow's beats do
// not give. (A loss beginning in the few columns before a beat was counted
// left a short silence at the cycle's end, under the margin a flow with
// silences of its own needs: its minimum read 0 and its PI 1.9-2.0, shown as
// valid for up to 3.5 s, since the next beat, seen to span the loss, left
// it standing.)
TEST(SimulatedBoard, ALossAtAnyPhaseShowsNoIndexItsBeatsDoNotGive) {
  const float truthPi = 60.0f / ((15 * 70 + 60 * 70 + 96 * 40) / 171.0f);
  const long lossStart = 1200;
  for (int lossMs : {500, 1500, 3000, 10000})
    for (int phase = 0; phase < 171; phase += 7) {
      SCOPED_TRACE(testing::Message() << "loss " << lossMs << " ms from column " << lossStart + phase);
      BoardGate b(scenarioOf("seed 4\ngate 0 model=beats period=171 vs=100 vd=40 rise=15 decay=60\nloss at_ms=" +
                             std::to_string((lossStart + phase) * 5) + " duration_ms=" + std::to_string(lossMs) + "\n"));
      const StructIndice* e = b.gp.indices.forward;
      b.run(lossStart - 200);
      ASSERT_EQ(e[2].valid, 1);
      const long end = lossStart + phase + lossMs / 5 + 1000;
      while (b.column < end) {
        b.run(1);
        if (e[0].valid) ASSERT_NEAR(e[0].value, 70.0f, 1.0f) << "column " << b.column - 1;
        if (e[1].valid) ASSERT_NEAR(e[1].value, 0.6f, 0.02f) << "column " << b.column - 1;
        if (e[2].valid) ASSERT_NEAR(e[2].value, truthPi, truthPi * 0.08f) << "column " << b.column - 1;
      }
      EXPECT_EQ(e[2].valid, 1);  // measured again after the loss
    }
}

// scripts/run's exam: the board's default signal (and its beats model's
// default level), as the monitoring programs a new configuration's 2 MHz
// gate (power index 0, board gain 7, its resolution code) and shows it
// through that gate's display gain and the default threshold: the flow sits
// in the lower half of the display scale, well clear of the floor, so that
// an embolus still has room above it.
TEST(SimulatedBoard, DefaultExamShowsTheFlowInTheLowerHalfOfTheScale) {
  DoppGate* saved[4];
  std::copy(pCurrentDopp, pCurrentDopp + 4, saved);
  transfertDefaultDopp();
  loadDefaultParameters(1);
  const DoppGate gate = *pCurrentDopp[0];
  std::copy(saved, saved + 4, pCurrentDopp);
  ParamSpectre param{};
  initStructParamSpectre(param);
  uint8_t table[256];
  setParamAffineSpectre(table, gate.gain, param.threshold);

  const sim::GateSignal models[] = {sim::GateSignal{}, sim::beatsDefaults()};
  for (const sim::GateSignal& model : models) {
    SCOPED_TRACE(model.model == sim::SpectrumModel::Doppler ? "doppler" : "beats");
    sim::SignalScenario sc;
    sc.gates[0] = model;
    sc.gates[0].baseline = int8_t(gate.baseline);
    sim::SignalGenerator board(sc);
    sim::CommandState cmd;
    cmd.units[0].probeCode = uint8_t(gate.probeCode);
    cmd.units[0].power = uint8_t(getPowerValue(gate.power, gate.freqCode, 0));
    cmd.channels[0].gain = 7;
    cmd.prf = uint8_t(tab_PRF[gate.resolution]);

    ProcessingEnv env;
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.calculResolution = calculResolution;
    GateProcessing gp;
    initGateProcessing(gp, 4);
    GateSettings s;
    s.tableAffine = table;
    s.baseline = int8_t(gate.baseline);
    std::vector<ColonneSpectre> store(12000);
    std::vector<ColonneSpectre*> ring(store.size());
    for (size_t i = 0; i < store.size(); ++i) ring[i] = &store[i];
    std::vector<int> flow;  // displayed values of the flow's bins
    ColonneSpectre raw;
    for (int c = 0; c < 2000; ++c) {
      ASSERT_TRUE(board_testing::boardColumn(board, cmd, c, 0, raw));
      processGateColumn(env, gp, s, raw, ring.data(), int(ring.size()), c);
      board_testing::addForwardFlow(store[size_t(c)], s.baseline, flow);
    }
    ASSERT_GT(flow.size(), 20000u);
    const int median = board_testing::medianOf(flow);
    EXPECT_LT(median, 127);
    EXPECT_GT(median, 40);
  }
}

}  // namespace
