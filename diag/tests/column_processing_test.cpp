// tcddiag's column processing: synthetic beats through the channel, the beat
// spacing and no-beat limits, the sign mirror, the zero line without
// spectrum, and the TO probe's extra times.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/processing/testing/beat_generator.h"
#include "common/processing/testing/board_columns.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "sim/signal_generator.h"
#include "diag/tests/acquisition_fixture.h"

namespace {

class DiagColumns : public AcquisitionFixture {
 protected:
  // Processed columns made by hand: a flat forward envelope with beats
  // where asked, each pointing back to its peak and end-diastole (a dip of
  // three columns: a single low column is one the envelope lost, which sets
  // no end-diastole).
  void flatColumns(int from, int to) {
    for (int c = from; c < to; ++c) {
      ColonneSpectre& col = fft(c);
      std::memset(&col, 0, sizeof col);
      col.w(colw::kFwdHeight) = 60;
      col.w(colw::kFwdMean) = 40;
      col.w(colw::kFwdPower) = 1000;
      col.w(colw::kResolution) = 5;
    }
  }
  void beatAt(int c, int sysDist, int endDist) {
    fft(c).w(colw::kFwdBeatFlag) = 1;
    fft(c).w(colw::kFwdSysDist) = static_cast<uint16_t>(sysDist);
    fft(c).w(colw::kFwdEndDist) = static_cast<uint16_t>(endDist);
    fft(c - sysDist).w(colw::kFwdHeight) = 120;
    fft(c - sysDist).w(colw::kFwdMean) = 80;
    for (int d = c - endDist - 1; d <= c - endDist + 1; ++d) {
      fft(d).w(colw::kFwdHeight) = 40;
      fft(d).w(colw::kFwdMean) = 30;
    }
  }
  void analyse(int from, int to) {
    for (int c = from; c < to; ++c) traitement(tab_ech_FFT, c, 1);
  }
  void feed(BeatGenerator& gen, int from, int count) {
    for (int c = from; c < from + count; ++c) {
      gen.next(raw(c));
      process(c);
    }
  }
};

TEST_F(DiagColumns, BeatSpacingOf30IsIgnoredAnd31ClosesTheCycle) {
  struct Case {
    int gap;
    bool closes;
  };
  for (const Case k : {Case{30, false}, Case{31, true}, Case{100, true}}) {
    SCOPED_TRACE(k.gap);
    initIndices(envDiag, canalM1);
    flatColumns(0, 400);
    beatAt(50, 10, 20);
    beatAt(50 + k.gap, 10, 20);
    analyse(0, 50 + k.gap + 1);
    if (k.closes) {
      EXPECT_EQ(canalM1.result.counter, 0);
      EXPECT_EQ(canalM1.result.period, k.gap);  // same offsets at both beats
      EXPECT_EQ(canalM1.calcul.sysHeight, 120);
      EXPECT_EQ(canalM1.calcul.edHeight, 40);
    } else {
      EXPECT_EQ(canalM1.result.counter, k.gap);
      EXPECT_EQ(canalM1.result.period, 0);
    }
  }
}

TEST_F(DiagColumns, IndicesTurnInvalidAfter601ColumnsWithoutABeat) {
  flatColumns(0, 1000);
  beatAt(50, 10, 20);
  beatAt(150, 10, 20);
  analyse(0, 151);
  ASSERT_EQ(TabIndice()[0].valid, 1);
  EXPECT_NEAR(TabIndice()[0].value, 120.0f, 1.0f);  // 100 columns of 5 ms
  analyse(151, 751);  // 600 columns since the beat
  EXPECT_EQ(canalM1.calcul.noBeat, 0);
  EXPECT_EQ(TabIndice()[0].valid, 1);
  analyse(751, 752);  // the 601st
  EXPECT_EQ(canalM1.calcul.noBeat, 1);
  EXPECT_EQ(canalM1.calcul.period, 601);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TabIndice()[k].valid, 0) << k;
  EXPECT_EQ(canalM1.result.counter, 0);
}

TEST_F(DiagColumns, SyntheticBeatsGiveTheHeartRateAndStopOnAFlatStretch) {
  SyntheticFlow f;
  f.period = 80;  // 150 per minute
  BeatGenerator gen(f);
  feed(gen, 0, 2000);
  EXPECT_EQ(TabIndice()[0].valid, 1);
  EXPECT_NEAR(TabIndice()[0].value, 150.0f, 2.0f);
  EXPECT_EQ(TabIndiceN()[0].valid, 0);  // no reverse flow
  gen.setFlat(true);
  feed(gen, 2000, 620);  // 3 s without a beat
  EXPECT_EQ(TabIndice()[0].valid, 0);
  EXPECT_EQ(canalM1.calcul.noBeat, 1);
  feed(gen, 2620, 80);  // a beat the detector may still flag from its history only arms the measurement
  EXPECT_EQ(TabIndice()[0].valid, 0);
}

TEST_F(DiagColumns, SignFlagMirrorsTheSpectrumBeforeTheBaselineShift) {
  // A mirrored board column processed with the sign flag gives the same
  // column as the plain one without it; the plain column with the flag
  // shows the flow on the other side.
  SyntheticFlow f;
  f.period = 100;
  f.baseline = 40;
  SyntheticFlow mirrored = f;
  mirrored.invert = true;
  param().decalage = 40;
  BeatGenerator plain(f), inverted(mirrored), plain2(f);
  std::vector<ColonneSpectre> a(300), b(300);
  for (int c = 0; c < 300; ++c) {
    plain.next(raw(c));
    param().signe = 0;
    process(c);
    a[c] = fft(c);
  }
  initColumnProcessing();
  for (int c = 0; c < 300; ++c) {
    inverted.next(raw(c));
    param().signe = 1;
    process(c);
    b[c] = fft(c);
  }
  for (int c = 0; c < 300; ++c) ASSERT_EQ(0, std::memcmp(&a[c], &b[c], sizeof a[c])) << c;
  EXPECT_GT(a[20].sw(colw::kDirEnvelope), 0);

  initColumnProcessing();
  for (int c = 0; c < 300; ++c) {
    plain2.next(raw(c));
    param().signe = 1;
    process(c);
  }
  EXPECT_LT(fft(20).sw(colw::kDirEnvelope), 0);
}

TEST_F(DiagColumns, NoSpectrumKeepsTheTwoBinZeroLineAndTheEnvelopes) {
  CurrentParamSpectre.noSpectrum = 1;
  for (int shift : {64, 40, 100}) {
    SCOPED_TRACE(shift);
    initColumnProcessing();
    SyntheticFlow f;
    f.baseline = static_cast<int8_t>(shift);
    param().decalage = static_cast<uint8_t>(shift);
    BeatGenerator gen(f);
    for (int c = 0; c < 10; ++c) {  // into the rise: flow present
      gen.next(raw(c));
      process(c);
    }
    const ColonneSpectre& out = fft(9);
    for (int bin = 0; bin < 256; ++bin) {
      const bool line = bin == 2 * shift || bin == 2 * shift + 1;
      ASSERT_EQ(out.bins[bin], line ? 255 : 0) << bin;
    }
    EXPECT_GT(out.w(colw::kFwdHeight), 20);
    EXPECT_EQ(out.w(colw::kResolution), 5);
  }
}

TEST_F(DiagColumns, TOProbeAddsRiseAndFlowTimesFromTheBeatsAreas) {
  struct Case {
    int typeProbe;
    int rise, flow;  // expected times
  };
  // Peak height 120, rise area 960, flow area 3000:
  // rise = round(round(960 x 1.625) / 120) = 13, to flow end
  // = round(round(2040 x 1.625) / 120) = 28, flow = 41.
  for (const Case k : {Case{2, 13, 41}, Case{0, 0, 0}}) {
    SCOPED_TRACE(k.typeProbe);
    param().type_probe = static_cast<uint8_t>(k.typeProbe);
    param().probefrequency = 4;
    initIndices(envDiag, canalM1);
    flatColumns(0, 400);
    beatAt(50, 10, 20);
    beatAt(150, 10, 20);
    fft(150).w(colw::kRiseArea) = 960;
    fft(150).w(colw::kFlowArea) = 3000;
    analyse(0, 151);
    EXPECT_EQ(canalM1.result.riseTime, k.rise);
    EXPECT_EQ(canalM1.result.flowTime, k.flow);
    EXPECT_EQ(canalM1.calcul.riseTime, k.rise);
    EXPECT_EQ(canalM1.calcul.flowTime, k.flow);
  }
}

// The default board's signal as tcddiag acquires and shows it at its own
// defaults (the 2 MHz probe's built-in record: power index 6, board gain 7,
// display gain 12, threshold 20 %): the flow sits in the lower half of the
// display scale, as it does in the monitoring program at its lower power,
// not at the top of the palette.
TEST_F(DiagColumns, DefaultExamShowsTheFlowInTheLowerHalfOfTheScale) {
  ParamDop& p = param();
  p = DefaultPen2M;
  p.indiceP = 1;
  setParamAffineSpectre(0, p.gain, CurrentParamSpectre.threshold);
  sim::SignalScenario sc;
  sc.gates[0].baseline = static_cast<int8_t>(p.decalage);
  sim::SignalGenerator board(sc);
  sim::CommandState cmd;
  cmd.units[0].probeCode = static_cast<uint8_t>(getProbeCodeSondeDIAG(p.probefrequency, p.pulse));
  cmd.units[0].power = static_cast<uint8_t>(getPowerValue(p.powerconsigne, p.probefrequency, 0));
  cmd.channels[0].gain = 7;
  cmd.prf = static_cast<uint8_t>(tab_PRF[p.resolcode + (p.mode_hs == 1 ? 3 : 0)]);

  std::vector<int> flow;
  for (int c = 0; c < 2000; ++c) {
    ASSERT_TRUE(board_testing::boardColumn(board, cmd, c, 0, raw(c)));
    raw(c).w(colw::kResolution) = p.resolcode;
    process(c);
    board_testing::addForwardFlow(fft(c), static_cast<int8_t>(p.decalage), flow);
  }
  ASSERT_GT(flow.size(), 20000u);
  const int median = board_testing::medianOf(flow);
  EXPECT_LT(median, 127);
  EXPECT_GT(median, 40);
}

}  // namespace
