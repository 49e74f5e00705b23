#include "common/processing/beat_analysis.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A processed ring whose derived words are written by hand.
struct Ring {
  std::vector<ColonneSpectre> store;
  std::vector<ColonneSpectre*> ptr;
  ProcessingEnv env;
  GateProcessing g;
  GateSettings s;

  explicit Ring(int length = 12000) : store(length), ptr(length) {
    for (int i = 0; i < length; ++i) ptr[i] = &store[i];
    env.fftStarted = true;
    s.resolutionHz = 50.0f;
    s.frequency = 2.0f;
    initGateProcessing(g, 4);
    const int32_t rows[4] = {0, 9, 10, 12};  // HR, RI, PI, Aver
    setIndices(g.indices, rows, env.filter, 0);
    initIndices(env, g);
  }
  ColonneSpectre& at(int c) { return store[c]; }
  void fill(int from, int to, int height) {
    for (int c = from; c <= to; ++c) {
      at(c).w(colw::kFwdHeight) = uint16_t(height);
      at(c).w(colw::kFwdMean) = uint16_t(height / 2);
      at(c).w(colw::kFwdPower) = 1000;
    }
  }
  void beat(int c, int sys, int end) {
    at(c).w(colw::kFwdBeatFlag) = 1;
    at(c).w(colw::kFwdSysDist) = uint16_t(sys);
    at(c).w(colw::kFwdEndDist) = uint16_t(end);
  }
  void run(int from, int to) {
    for (int c = from; c <= to; ++c) traitement(env, g, s, ptr.data(), int(ptr.size()), c, +1);
  }
  const StructIndice& fwd(int k) const { return g.indices.forward[k]; }
};

TEST(BeatAnalysis, CountsBeatsFrom31ColumnsApart) {
  struct Case {
    const char* name;
    std::vector<int> flagged;  // columns carrying a beat flag
    bool updated;              // a second counted beat produced indices
    int heartRate;
  } cases[] = {
      {"first beat only arms", {100}, false, 0},
      {"30 columns apart is ignored", {100, 130}, false, 0},
      {"31 columns apart counts", {100, 131}, true, 12000 / 31},
      {"ignored beat keeps the counter running", {100, 130, 131}, true, 12000 / 31},
      {"slow beat", {100, 400}, true, 40},
  };
  for (const Case& c : cases) {
    Ring r;
    r.fill(0, 500, 60);
    for (int col : c.flagged) r.beat(col, 10, 20);
    r.run(0, 500);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.fwd(0).valid, c.updated ? 1 : 0);
    if (c.updated) {
      EXPECT_EQ(int(r.fwd(0).value), c.heartRate);
    } else {
      EXPECT_EQ(r.fwd(0).value, 20.0f);  // still at its clamp minimum
    }
  }
}

TEST(BeatAnalysis, NoBeatAfter601ColumnsUpdatesOnceAndRestarts) {
  Ring r;
  r.fill(0, 2000, 60);
  r.run(0, 599);
  EXPECT_EQ(r.g.result.counter, 600);
  EXPECT_EQ(r.g.calcul.noBeat, 0);
  r.run(600, 600);
  EXPECT_EQ(r.g.result.counter, 0);
  EXPECT_EQ(r.g.calcul.noBeat, 1);
  EXPECT_EQ(r.g.calcul.period, 601);
  EXPECT_EQ(r.fwd(0).valid, 0);
  EXPECT_EQ(r.fwd(0).value, 20.0f);  // 12000 / 601 = 19, clamped to 20
  r.run(601, 1000);
  EXPECT_EQ(r.g.result.counter, 400);
}

TEST(BeatAnalysis, SlowBeatSumsDoNotOverflow) {
  // 300 columns of 130 bins but a systole and nine columns of diastole: the
  // sum of heights is 38440, past 16 bits.
  Ring r;
  r.fill(0, 600, 130);
  r.at(340 - 5).w(colw::kFwdHeight) = 200;                                          // systole of the second beat
  for (int c = 340 - 24; c <= 340 - 16; ++c) r.at(c).w(colw::kFwdHeight) = 60;  // its diastole
  r.beat(40, 5, 20);
  r.beat(340, 5, 20);
  r.run(0, 340);
  const int sum = 290 * 130 + 200 + 9 * 60;
  const float mean = float(sum) / 300.0f;
  EXPECT_EQ(r.g.calcul.sumHeights, sum);
  EXPECT_EQ(r.g.calcul.period, 300);
  EXPECT_EQ(r.g.calcul.sysHeight, 200);
  EXPECT_EQ(r.g.calcul.edHeight, 60);
  // The arming beat assembled nothing: the cycle's own columns give its
  // minimum, its diastole: PI = (200 - 60) / mean.
  EXPECT_EQ(r.g.calcul.minHeight, 60);
  EXPECT_NEAR(r.fwd(2).value, 140.0f / mean, 1e-3);
  EXPECT_EQ(r.fwd(2).valid, 1);
  EXPECT_NEAR(r.fwd(1).value, (200.0f - 60.0f) / 200.0f, 1e-4);
  // Mean velocity of the mean height at 50 Hz, 2 MHz: mean x 50 x 77 / 2000.
  EXPECT_NEAR(r.fwd(3).value, mean * 50.0f * 77.0f / 2000.0f, 0.05);
}

// A cycle of a flat diastole at 60 (systole 130, five columns before the
// beat counted at 340, end-diastole 20 before it): a column or two that the
// envelope lost set neither the cycle's minimum nor its end-diastole; a real
// low point (the foot of an upstroke, a dip of three columns) counts as it
// stands. (The lowest single column set both: one column of jitter dropout
// took Vd and the minimum with it.)
TEST(BeatAnalysis, AColumnOrTwoOffTheEnvelopeSetNeitherMinimumNorEndDiastole) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> columns;  // column, height
    int edHeight, minHeight;
  } cases[] = {
      {"a column off at the end-diastolic point", {{320, 30}}, 60, 60},
      {"two columns off there", {{319, 35}, {320, 30}}, 60, 60},
      {"a column off in mid-diastole", {{200, 20}}, 60, 60},
      {"a dip of three columns", {{199, 45}, {200, 45}, {201, 45}}, 60, 45},
      {"the foot of an upstroke", {}, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ring r;
    r.fill(0, 600, 60);
    if (c.columns.empty())  // falling 2 a column to 40 at 320, rising 6 a column from there
      for (int col = 300; col < 335; ++col)
        r.at(col).w(colw::kFwdHeight) = uint16_t(col <= 320 ? 40 + 2 * (320 - col) : 40 + 6 * (col - 320));
    for (const auto& [col, height] : c.columns) r.at(col).w(colw::kFwdHeight) = uint16_t(height);
    r.at(335).w(colw::kFwdHeight) = 130;
    r.beat(40, 5, 20);
    r.beat(340, 5, 20);
    r.run(0, 340);
    EXPECT_EQ(r.g.calcul.sysHeight, 130);
    EXPECT_EQ(r.g.calcul.edHeight, c.edHeight);
    EXPECT_EQ(r.g.calcul.minHeight, c.minHeight);
  }
}

TEST(BeatAnalysis, RingWrapsOnceThenFallsBackToColumnZero) {
  EXPECT_EQ(ringIndexBack(10, 5, 100), 5);
  EXPECT_EQ(ringIndexBack(10, 15, 100), 95);
  EXPECT_EQ(ringIndexBack(10, 250, 100), 0);
}

TEST(BeatAnalysis, ResultRowWrittenOnlyWhileRecordingWithTheBoardRunning) {
  struct {
    bool recording, fft;
    bool written;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (auto c : cases) {
    Ring r;
    r.env.recording = c.recording;
    r.env.fftStarted = c.fft;
    r.at(3).w(colw::kFwdHeight) = 77;
    CalculRecord row{};
    traitement(r.env, r.g, r.s, r.ptr.data(), int(r.ptr.size()), 3, +1, &row);
    EXPECT_EQ(row.w[7] == 77, c.written);
  }
}

TEST(BeatAnalysis, ResolutionFromTheColumnOrTheGate) {
  struct Case {
    const char* name;
    ResolutionRule rule;
    bool fft;
    int numLast;
    bool protect;
    float resolution;  // Hz used by the indices (gate code 2, column code 7)
    int gateCode;      // the gate's code afterwards
  } cases[] = {
      {"monitoring live", ResolutionRule::Monitoring, true, 0, false, 20.0f, 2},
      {"monitoring replay", ResolutionRule::Monitoring, false, 0, false, 70.0f, 7},
      {"diagnostic live", ResolutionRule::Diagnostic, true, 0, false, 70.0f, 2},
      {"diagnostic frozen", ResolutionRule::Diagnostic, false, 0, false, 70.0f, 7},
      {"diagnostic frozen, protected", ResolutionRule::Diagnostic, false, 0, true, 70.0f, 2},
      {"diagnostic, first column not 0", ResolutionRule::Diagnostic, false, 5, false, 20.0f, 2},
  };
  for (const Case& c : cases) {
    Ring r;
    r.env.calculResolution = [](int code) { return float(code) * 10.0f; };
    r.env.resolutionRule = c.rule;
    r.env.fftStarted = c.fft;
    r.env.numLastColonne = c.numLast;
    r.env.protectResol = c.protect;
    r.s.resolutionCode = 2;
    r.at(0).w(colw::kResolution) = 7;
    r.at(0).w(colw::kModeHS) = 1;
    r.run(0, 0);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.g.calcul.resolution, c.resolution);
    EXPECT_EQ(r.s.resolutionCode, c.gateCode);
  }
  Ring r;  // a code past the table gives no resolution
  r.env.calculResolution = [](int code) { return float(code) * 10.0f; };
  r.s.resolutionCode = 17;
  r.run(0, 0);
  EXPECT_EQ(r.g.calcul.resolution, 0.0f);
}

}  // namespace
