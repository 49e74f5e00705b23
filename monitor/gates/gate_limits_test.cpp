#include "monitor/gates/gate_limits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/fiche_patient.h"
#include "devlib/tests/board_fixture.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/state/gate_globals.h"

namespace {

// On the simulated board, so that the depth moves' commands are answered.
class GateLimits : public testboard::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    transfertDefaultDopp();
    loadDefaultParameters(4);  // 2 MHz pair on unit 0: depths 34 and 40, window 6
    num_spectre_actif = 0;
    initStructParamSpectre(CurrentParamSpectre);
    CurrentParamSpectre.modeM = 0;
    initParamKavirex();
    std::memset(&CurrentPatient, 0, sizeof CurrentPatient);
  }
};

TEST_F(GateLimits, ChannelsAndUnits) {
  struct Case { int channel, unit, gate; } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(getCurrentKavirex(c.channel), c.unit);
    EXPECT_EQ(getNumGateMultigate(c.channel), c.gate);
    EXPECT_EQ(getNumSpectreKavirex(c.unit, c.gate), c.channel);
  }
  EXPECT_EQ(getNbMaxKavirex(1), 2);
  EXPECT_EQ(getNbMaxKavirex(0), 1);
  EXPECT_EQ(getNbMaxVisibleKavirex(1), 0);  // M-mode off
  CurrentParamSpectre.modeM = 1;
  EXPECT_EQ(getNbMaxVisibleKavirex(1), 2);
  EXPECT_EQ(getDepthMinMultiporte(0), 34);
  EXPECT_EQ(getDepthMaxMultiporte(0), 40);
  EXPECT_EQ(getNbPorteCanal(0), 2);
  EXPECT_EQ(getNbPorteCanal(2), 1);
  loadDefaultParameters(1);
  EXPECT_EQ(getNbPorteCanal(0), 1);
  EXPECT_EQ(getDepthMaxMultiporte(0), 34);
}

TEST_F(GateLimits, RelativeDepthInsideTheModeMWindow) {
  struct Case { int M, Md, depth, window, offset, rel; } cases[] = {
      {1, 40, 50, 4, 0, 8},    // 50 - 2 - 40
      {1, 40, 80, 4, 0, 28},   // clamped to 32 - window
      {1, 40, 30, 4, 0, 0},    // negative becomes 0
      {1, 40, 50, 5, 5, 10},   // each half on its own: 50 - 40 - 2 + 2
      {0, 40, 50, 4, 0, 0},    // no M-mode
  };
  for (const auto& c : cases)
    EXPECT_EQ(getDepthRelative(c.M, c.Md, c.depth, c.window, c.offset), c.rel) << c.depth << "/" << c.window;
}

TEST_F(GateLimits, DepthLimitsPerProbe) {
  struct Case { const DoppGate* pen; int minP, maxP; } cases[] = {
      {&CurrentPen2M1g1, 18, 82}, {&CurrentPen4M1g1, 10, 74}, {&CurrentPen16Mg1, 10, 74}, {&CurrentPen1M1g1, 10, 74}};
  for (const auto& c : cases) {
    pCurrentDopp[0] = const_cast<DoppGate*>(c.pen);
    EXPECT_EQ(getLimitDepthMModeMin(0, 0, 0, 0), c.minP);
    EXPECT_EQ(getLimitDepthMModeMax(0, 0, 0, 0), c.maxP);
    // Without M-mode a gate keeps half its window and half the offset inside.
    EXPECT_EQ(getLimitDepthMin(0, 0, 6, 4), c.minP + 3 - 2);
    EXPECT_EQ(getLimitDepthMax(0, 0, 6, 4), c.maxP - 2 - 3);
  }
  pCurrentDopp[0] = &CurrentPen2M1g1;
  // With M-mode the 32-step window bounds the gate too.
  EXPECT_EQ(getLimitDepthMin(1, 40, 6, 4), 41);  // 40 + 3 - 2
  EXPECT_EQ(getLimitDepthMax(1, 40, 6, 4), 67);  // min(82 - 5, 40 - 5 + 32)
  EXPECT_EQ(getLimitDepthMModeMin(1, 60, 6, 4), 33);  // max(18, 60 + 3 - 32 + 2)
  EXPECT_EQ(getLimitDepthMModeMax(1, 60, 6, 4), 50);  // min(60 - 3 + 2, 82 - 32)
}

TEST_F(GateLimits, ModeMDepthOfAUnit) {
  EXPECT_EQ(getDepthModeM(0, 0, 0, 6, 5), 33);  // 2 - 3 + 34
  struct Case { int remembered, depthModeM; } cases[] = {{30, 30}, {40, 33}, {10, 18}};
  for (const auto& c : cases) {
    current_depth_M_2M[0] = c.remembered;
    EXPECT_EQ(getDepthModeM(1, 0, 0, 6, 5), c.depthModeM) << c.remembered;
  }
  // An empty range: the upper bound wins.
  CurrentPen2M1g1.depth = 10;
  current_depth_M_2M[0] = 30;
  EXPECT_EQ(getDepthModeM(1, 0, 0, 6, 5), 9);
  // setCurrentDepthModeM remembers the depths of both units by probe.
  CurrentParamSpectre.modeMValue[0] = 44;
  setCurrentDepthModeM();
  EXPECT_EQ(current_depth_M_2M[0], 44);
}

TEST_F(GateLimits, CheckValidGate) {
  struct Case { int M, window, Md, offset, result; } cases[] = {
      {0, 1, 0, 0, -1}, {0, 2, 0, 0, 0},   {0, 31, 0, 0, 0},  {0, 32, 0, 0, -1},
      {1, 1, 30, 0, -1}, {1, 6, 30, 0, 0}, {1, 10, 30, 0, -2},  // L = 8, R = 44
      {1, 26, 20, 0, -3},                                       // L = 28, R = 24
      {1, 30, 20, 0, -5},
  };
  for (const auto& c : cases) EXPECT_EQ(checkValidGate(c.M, 0, c.window, c.Md, c.offset), c.result) << c.window;
  // Without a second probe only the left limit counts.
  loadDefaultParameters(1);
  EXPECT_EQ(checkValidGate(1, 0, 30, 20, 0), -2);
}

TEST_F(GateLimits, ModeMParameterRecord) {
  CurrentParamSpectre.modeM = 1;
  CurrentParamSpectre.modeMValue[0] = 31;
  CurrentParamSpectre.modeMGain[0] = 9;
  CurrentPen2M1g1.power = 3;
  uint8_t rec[7];
  recordParamModeM(rec, 0, 0);
  const uint8_t expected[7] = {1, 31, 9, 34, 40, 6, 3};
  EXPECT_EQ(std::memcmp(rec, expected, 7), 0);

  const uint8_t stored[7] = {1, 25, 4, 36, 44, 8, 5};
  CurrentPatient.typeExam = 20;  // imported ambulatory recording: nothing restored
  EXPECT_EQ(recupParamModeM(stored, 0, 0), 0);
  EXPECT_EQ(CurrentPen2M1g1.depth, 34);
  CurrentPatient.typeExam = 2;
  EXPECT_EQ(recupParamModeM(stored, 0, 0), 1);
  EXPECT_EQ(CurrentParamSpectre.modeMValue[0], 25);
  EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 4);
  EXPECT_EQ(CurrentPen2M1g1.depth, 36);
  EXPECT_EQ(CurrentPen2M1g2.depth, 44);
  EXPECT_EQ(CurrentPen2M1g2.gate, 8);
  EXPECT_EQ(CurrentPen2M1g2.power, 5);

  // A damaged record of a buffer file changes nothing: power 200, M-mode 3,
  // an M-mode depth past the probe, M-mode gain 31, window 40.
  const uint8_t damaged[][7] = {{1, 25, 4, 36, 44, 8, 200}, {3, 25, 4, 36, 44, 8, 5}, {1, 90, 4, 36, 44, 8, 5},
                                {1, 25, 31, 36, 44, 8, 5},  {1, 25, 4, 36, 44, 40, 5}};
  for (const auto& record : damaged) {
    EXPECT_EQ(recupParamModeM(record, 0, 0), CurrentParamSpectre.modeM);
    EXPECT_EQ(CurrentParamSpectre.modeMValue[0], 25);
    EXPECT_EQ(CurrentParamSpectre.modeMGain[0], 4);
    EXPECT_EQ(CurrentPen2M1g1.depth, 36);
    EXPECT_EQ(CurrentPen2M1g2.power, 5);
  }

  // Without a linked gate byte 4 holds the probe's minimum depth.
  loadDefaultParameters(1);
  recordParamModeM(rec, 0, 0);
  EXPECT_EQ(rec[4], 18);
}

std::vector<uint32_t> frameArgs(sim::Board& board, uint32_t code) {
  std::vector<uint32_t> out;
  for (const auto& e : board.log().entries())
    if (e.kind == "frame" && e.b == code) out.push_back(e.c);
  return out;
}

TEST_F(GateLimits, DepthMovesOfAPair) {
  testing::internal::CaptureStdout();
  // Second gate of the pair (partner at 34): a gap of 33 is refused.
  EXPECT_EQ(adjustDepthSpectre(1, 67).result, -1);
  EXPECT_EQ(CurrentPen2M1g2.depth, 40);
  EXPECT_EQ(CurrentPen2M1g2.gap, 6);
  const DepthChange moved = adjustDepthSpectre(1, 66);
  EXPECT_EQ(moved.result, 0);
  EXPECT_FALSE(moved.modeMMarks);  // outside M-mode only the depth label follows
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("new gap out of range !!! new_gap = 33 > NB_PORTE_MODE_M"), std::string::npos) << out;
  EXPECT_EQ(CurrentPen2M1g2.depth, 66);
  // The refused move sent nothing; the accepted one the gap and the relative depth.
  EXPECT_EQ(frameArgs(board(), 37), std::vector<uint32_t>{32});
  EXPECT_EQ(frameArgs(board(), 36), std::vector<uint32_t>{0});
  EXPECT_EQ(CurrentPen2M1g1.gap, 32);
  EXPECT_EQ(CurrentPen2M1g2.gap, 32);
  // A second gate never goes above its first gate, a first never below its second.
  adjustDepthSpectre(1, 20);
  EXPECT_EQ(CurrentPen2M1g2.depth, 34);
  EXPECT_EQ(CurrentPen2M1g1.gap, 0);
  adjustDepthSpectre(0, 60);
  EXPECT_EQ(CurrentPen2M1g1.depth, 34);
  // The probe's range bounds a single gate.
  loadDefaultParameters(1);
  adjustDepthSpectre(0, 200);
  EXPECT_EQ(CurrentPen2M1g1.depth, 77);  // 82 - 3 - 2
  adjustDepthSpectre(0, 0);
  EXPECT_EQ(CurrentPen2M1g1.depth, 19);  // 18 + 3 - 2

  // In M-mode: window 4 and no emission offset, M-mode depth 40, depth 50.
  saveNbPulseEmission(2, 0, 0);
  CurrentParamSpectre.modeM = 1;
  CurrentParamSpectre.modeMValue[0] = 40;
  CurrentPen2M1g1.gate = 4;
  board().log().clear();
  const DepthChange inWindow = adjustDepthSpectre(0, 50);
  EXPECT_EQ(inWindow.result, 0);
  EXPECT_TRUE(inWindow.modeMMarks);  // the caller moves the M-mode marks with the depth
  EXPECT_EQ(inWindow.offset, 0);
  EXPECT_EQ(CurrentPen2M1g1.depth, 50);
  EXPECT_EQ(frameArgs(board(), 36), std::vector<uint32_t>{8});  // 50 - 2 - 40
  adjustDepthSpectre(0, 90);  // the M-mode window bounds it: 40 - 2 + 32
  EXPECT_EQ(CurrentPen2M1g1.depth, 70);
  EXPECT_EQ(frameArgs(board(), 36), (std::vector<uint32_t>{8, 28}));  // clamped to 32 - window
  saveNbPulseEmission(2, 20, 20);
}

}  // namespace
