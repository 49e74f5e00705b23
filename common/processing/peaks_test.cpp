#include "common/processing/peaks.h"

#include <gtest/gtest.h>

#include <span>

namespace {

TEST(Peaks, TemplateHasItsPeak45ColumnsBeforeTheNewestSample) {
  const float* t = BuffSpectreRefMax();
  struct {
    int i;
    float v;
  } cases[] = {{0, 0}, {244, 0}, {245, 0}, {246, 10}, {254, 90}, {255, 100}, {256, 98}, {299, 12}};
  for (auto c : cases) EXPECT_EQ(t[c.i], c.v) << c.i;
}

TEST(Peaks, CorrelationIsTheInOrderSumOfTheNewestSamples) {
  // Heights of an envelope and heights no envelope gives (their sum no longer
  // whole in a float), over short and full lengths.
  struct {
    int maxHeight, length;
  } cases[] = {{255, 45}, {255, 300}, {255, 53}, {32767, 60}, {32767, 300}, {-32768, 120}};
  const float* t = BuffSpectreRefMax();
  uint32_t seed = 7;
  for (auto c : cases) {
    StructCorrelSpectre rec;
    initStructCorrelSpectre(rec);
    for (float& v : std::span(rec.history(), kCorrelHistory)) {
      seed = seed * 1103515245u + 12345u;
      v = float(int((seed >> 8) % 65536u) % (c.maxHeight < 0 ? 65536 : c.maxHeight + 1) +
                (c.maxHeight < 0 ? c.maxHeight : 0));
    }
    rec.length = c.length;
    rec.correlMax = -1e30f;
    float expected = 0.0f;
    for (int i = kCorrelHistory - c.length; i < kCorrelHistory; ++i) expected += rec.history()[i] * t[i];
    ColonneSpectre col{};
    calculCorrelationSpectre(rec, col, false, +1);
    EXPECT_EQ(rec.correlMax, expected) << c.maxHeight << " " << c.length;
  }
}

TEST(Peaks, CorrelationLengthFollowsTheBeats) {
  struct {
    int length, beat, prev, expected;
  } cases[] = {
      {50, 100, 0, 62},    // 3:1 running mean
      {50, 30, 0, 50},     // implausibly short
      {50, 600, 0, 50},    // implausibly long
      {50, 250, 100, 100}, // 1.5 rounds down to 1: kept
      {50, 251, 100, 50},  // 1.51 rounds to 2: back to 50
      {300, 599, 0, 300},  // at most 300
      {45, 31, 0, 45},     // at least 45
  };
  for (auto c : cases)
    EXPECT_EQ(adjustBufferCorrel(c.length, c.beat, c.prev), c.expected)
        << c.length << " " << c.beat << " " << c.prev;
}

TEST(Peaks, FlatEnvelopeNeverBeatsAndResetsEvery601Columns) {
  StructCorrelSpectre rec;
  initStructCorrelSpectre(rec);
  ColonneSpectre col{};
  for (int i = 1; i <= 600; ++i) ASSERT_EQ(calculPositionPics(rec, col, false, +1), 0);
  EXPECT_EQ(rec.beatCounter, 600);
  rec.length = 77;
  calculPositionPics(rec, col, false, +1);
  EXPECT_EQ(rec.beatCounter, 0);
  EXPECT_EQ(rec.length, 50);
  EXPECT_EQ(rec.spare[0], 500.0f);
}

// Envelope height of a 72-per-minute beat (167 columns): a 15-column rise
// from 40 to 120, a 60-column fall back to 40, then diastole.
int beatHeight(int t) {
  t %= 167;
  if (t < 15) return 40 + t * 80 / 15;
  if (t < 75) return 120 - (t - 15) * 80 / 60;
  return 40;
}

TEST(Peaks, EveryBeatHasItsDiastoleAfterTheFirstColumn) {
  // Whatever the phase the flow starts at, the rise from the empty history
  // before the first column is no beat.
  for (int phase = 0; phase < 167; phase += 7) {
    SCOPED_TRACE(phase);
    StructCorrelSpectre rec;
    initStructCorrelSpectre(rec);
    int beats = 0;
    for (int c = 0; c < 1000; ++c) {
      ColonneSpectre col{};
      col.w(colw::kFwdHeight) = uint16_t(beatHeight(c + phase));
      if (calculPositionPics(rec, col, false, +1) != 1) continue;
      ++beats;
      EXPECT_GE(c - col.w(colw::kFwdEndDist), 0) << "beat at column " << c;
    }
    EXPECT_GE(beats, 4);
  }
}

TEST(Peaks, SystoleOfAnEqualHistoryIsTheTemplatePeak) {
  float h[300];
  for (float& v : h) v = 40.0f;
  EXPECT_EQ(recupPosSystole(h, 71), 229);
  h[235] = 41.0f;
  EXPECT_EQ(recupPosSystole(h, 71), 235);
}

TEST(Peaks, AreasDoNotWrapAndZeroHeightGivesZeroLength) {
  float h[300];
  for (int i = 0; i < 300; ++i) h[i] = i < 100 ? 250.0f : 255.0f - float(i - 100) * 0.5f;
  int riseLength = -1;
  const int32_t rise = recupSigma(h, 0, 100, &riseLength);
  EXPECT_EQ(rise, 25000);
  EXPECT_EQ(riseLength, 159);  // 25000 x 1.625 / 255
  int flowLength = -1;
  const int32_t flow = recupFlowsigma(h, 32000, 100, &flowLength);
  EXPECT_GT(flow, 65535);  // a 16-bit sum would have wrapped twice
  EXPECT_EQ(flowLength, int((flow - 32000) * 13.0 / (8.0 * 255.0) + 0.5));

  h[100] = 0.0f;
  recupSigma(h, 0, 100, &riseLength);
  recupFlowsigma(h, 100, 100, &flowLength);
  EXPECT_EQ(riseLength, 0);
  EXPECT_EQ(flowLength, 0);
}

TEST(Peaks, DiastoleIsTheLowestClosedValleyBeforeTheSystole) {
  float h[300];
  for (int i = 0; i < 300; ++i) h[i] = 80.0f;
  // Two valleys: 40 around 200 and 30 around 215, the curve rising after each.
  for (int i = 196; i <= 204; ++i) h[i] = 40.0f + float(std::abs(i - 200)) * 5.0f;
  for (int i = 211; i <= 219; ++i) h[i] = 30.0f + float(std::abs(i - 215)) * 5.0f;
  EXPECT_EQ(recupPosDiastole(h, 240, 100), 215);
  // A start too close to the systole returns the start itself.
  EXPECT_EQ(recupPosDiastole(h, 240, 10), 235);
}

}  // namespace
