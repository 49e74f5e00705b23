/*
 * Checks column processing bin by bin: rotation, smoothing, the display table, rounding, the row
 * of derived words and the parameter defaults. Several tests fill a column with values that differ
 * from bin to bin, so an output byte tells where it came from. The one-pass conditioning and the
 * ranged smoothing are compared with references built from the simpler step functions, so a change
 * to a step moves the reference too, and only the fixed-number cases can catch it.
 */
#include "common/processing/conditioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <numeric>

#include "common/processing/calcul_record.h"
#include "common/processing/gate_processing.h"
#include "common/processing/param_spectre.h"
#include "common/processing/round_value.h"
#include "common/processing/transfer_table.h"

namespace {

// A column whose bin i holds i, so a rotated column shows where each bin came from.
struct Identity {
  uint8_t v[256];
  Identity() { std::iota(v, v + 256, 0); }
};

// Source bin 254 is followed by bin 0: with baseline 32, bin 192 would read 192 + 127 - 64 = 255
// and takes 0 instead. Bins 0 and 255 therefore show the same source bin, 127 for baseline 0 and
// 63 for baseline 32.
TEST(Rotation, PlacesZeroFrequencyAtTwiceTheBaseline) {
  struct Case {
    int8_t baseline;
    int bin;       // destination bin
    int expected;  // source bin found there
  } cases[] = {
      {0, 0, 127},    {0, 127, 254},  {0, 128, 0},    {0, 255, 127},
      {32, 64, 127},  {32, 0, 63},    {32, 192, 0},   {32, 255, 63},
      {64, 128, 127}, {64, 1, 0},     {64, 255, 254},
      {64, 0, 255},  // the read before the column takes the last bin
      {100, 199, 127}, {100, 0, 183}, {100, 71, 254}, {100, 72, 0}, {100, 255, 183},
  };
  for (const Case& c : cases) {
    Identity src;
    uint8_t dst[256];
    setColonneSpectre256(dst, src.v, c.baseline);
    EXPECT_EQ(dst[c.bin], c.expected) << "baseline " << int(c.baseline) << " bin " << c.bin;
  }
}

TEST(Rotation, WorksInPlaceAndSurvivesNegativeBaselines) {
  Identity a;
  uint8_t b[256];
  setColonneSpectre256(b, a.v, 20);
  setColonneSpectre256(a.v, a.v, 20);
  EXPECT_EQ(0, memcmp(a.v, b, 256));
  Identity c;
  // Nothing is compared for the negative baselines; the calls only have to return, up to the
  // int8_t limit of -128.
  for (int8_t base : {int8_t(-1), int8_t(-64), int8_t(-128)}) setColonneSpectre256(b, c.v, base);
}

TEST(Rotation, ReverseThenClearKeepsZeroBinsAt127To129) {
  Identity src;
  uint8_t dst[256];
  reverseBuffSpectre(src.v, dst);
  EXPECT_EQ(dst[0], 255);
  EXPECT_EQ(dst[127], 128);
  EXPECT_EQ(dst[255], 0);
}

TEST(Rotation, OnePassConditioningIsTheStepsOneAfterTheOther) {
  // Every baseline, both orientations, without and with a table, on a column
  // of distinct bins.
  uint8_t raw[256], table[256];
  // The odd factor 37 keeps the 256 raw values distinct modulo 256. As table[0] is 255, the
  // cleared bins come out bright, so clearing after the table would show.
  for (int i = 0; i < 256; ++i) raw[i] = uint8_t(i * 37 + 11), table[i] = uint8_t(255 - i / 2);
  // The counter is an int: an int8_t could never exceed 127 and the loop would not end.
  for (int b = -128; b <= 127; ++b)
    for (bool invert : {false, true})
      for (const uint8_t* t : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(table)}) {
        uint8_t expected[256], got[256];
        if (invert)
          reverseBuffSpectre(raw, expected);
        else
          memcpy(expected, raw, 256);
        // Clearing must follow the reversal, which moves source bins 127..129 to 126..128; the
        // other order would clear different bins.
        expected[127] = expected[128] = expected[129] = 0;
        setColonneSpectre256(expected, expected, int8_t(b));
        uint8_t levels[256], untabled[256];
        memcpy(levels, expected, 256);
        if (t) correctionSpectre(expected, t);
        conditionColumn(raw, invert, int8_t(b), t, got);
        ASSERT_EQ(0, memcmp(expected, got, 256)) << "baseline " << b << " invert " << invert << " table " << !!t;
        // The same column before the table, when asked for.
        conditionColumn(raw, invert, int8_t(b), t, got, untabled);
        ASSERT_EQ(0, memcmp(expected, got, 256)) << "baseline " << b << " invert " << invert << " table " << !!t;
        ASSERT_EQ(0, memcmp(levels, untabled, 256)) << "baseline " << b << " invert " << invert << " table " << !!t;
      }
}

TEST(Smoothing, AboveAFloorOverARangeIsTheWholeSmoothingOfTheFlooredColumn) {
  uint8_t column[256];
  for (int i = 0; i < 256; ++i) column[i] = uint8_t(i * 53 + 7);
  // Floor 0 cuts nothing, 200 most of the column. The ranges overrun both ends, stay inside the
  // zeroed edge, lie in the middle, or cross from bin 252 to 253.
  for (int floor : {0, 33, 200})
    for (auto [first, last] : {std::pair{-20, 300}, std::pair{0, 3}, std::pair{60, 140}, std::pair{250, 255}}) {
      uint8_t floored[256], expected[256], got[256];
      for (int i = 0; i < 256; ++i) floored[i] = uint8_t(std::max(0, column[i] - floor));
      setSmoothingSpectrum(floored, expected);
      // The 0xAA fill exposes any write to a bin outside first..last.
      memset(got, 0xAA, sizeof got);
      setSmoothingAboveFloor(column, got, floor, first, last);
      for (int i = 0; i < 256; ++i)
        ASSERT_EQ(got[i], i >= first && i <= last ? expected[i] : 0xAA) << "floor " << floor << " bin " << i;
    }
}

TEST(TransferTable, RampsClampsAndKeepsOldTables) {
  uint8_t t[256];
  setParamAffineSpectre(t, 0, 20);  // top 255, bottom 51
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[50], 0);
  EXPECT_EQ(t[51], 0);
  // Both products are divided separately, each cut to a whole number: 254 * 254 / 204 = 316 less
  // 51 * 254 / 204 = 63 gives 253, where a single division of the difference would give 252.
  EXPECT_EQ(t[254], 253);
  EXPECT_EQ(t[255], 254);
  EXPECT_EQ(getSeuilAffineMax(32), 20);
  EXPECT_EQ(getSeuilAffineMax(16), 138);
  EXPECT_EQ(getSeuilAffineMin(138, 20), 27);
  // The table's floor at the monitoring's default display gain and threshold.
  EXPECT_EQ(getSeuilAffineMin(getSeuilAffineMax(12), 20), 33);
  EXPECT_EQ(getSeuilAffineMin(138, 150), 138);
  EXPECT_EQ(getSeuilAffineMin(138, -5), 0);

  uint8_t keep[256];
  memset(keep, 7, 256);
  setParamAffineSpectre(keep, 0, 100);  // bottom == top: old table stays
  EXPECT_EQ(keep[0], 7);
  buildTableAffine(keep, 40, 40);
  EXPECT_EQ(keep[200], 7);
  buildTableAffine(keep, 32, 256);  // no 254 tail
  EXPECT_EQ(keep[31], 0);
  EXPECT_EQ(keep[32], 0);
  EXPECT_EQ(keep[255], 253);
  buildTableAffine(keep, 10, 20);
  EXPECT_EQ(keep[19], 19 * 254 / 10 - 10 * 254 / 10);
  EXPECT_EQ(keep[20], 254);
}

TEST(Smoothing, SevenBinMeanWithZeroEdges) {
  uint8_t in[256], out[256];
  memset(in, 70, 256);
  setSmoothingSpectrum(in, out);
  // Bin 253 would need input bin 256; bin 3 is zero although its window 0..6 lies inside the
  // column.
  for (int i : {0, 1, 2, 3, 253, 254, 255}) EXPECT_EQ(out[i], 0) << i;
  for (int i = 4; i <= 252; ++i) ASSERT_EQ(out[i], 70) << i;

  memset(in, 0, 256);
  // 140 / 7 is exactly 20, seen in the seven bins whose window holds bin 100.
  in[100] = 140;
  setSmoothingSpectrum(in, out);
  EXPECT_EQ(out[96], 0);
  EXPECT_EQ(out[97], 20);
  EXPECT_EQ(out[103], 20);
  EXPECT_EQ(out[104], 0);
}

TEST(Smoothing, BackgroundOutsideTheEnvelopesOnly) {
  uint8_t col[256], sm[256];
  memset(col, 1, 256);
  memset(sm, 2, 256);
  setSmoothingBackground(col, sm, 10, 5, 128);  // keeps 123..137
  EXPECT_EQ(col[122], 2);
  EXPECT_EQ(col[123], 1);
  EXPECT_EQ(col[137], 1);
  EXPECT_EQ(col[138], 2);
  EXPECT_EQ(col[255], 2);
  EXPECT_EQ(col[0], 2);
}

TEST(Smoothing, BackgroundKeepsExactlyTheEnvelopesAtEveryReach) {
  // Envelopes reaching past either end of the column, empty, or crossing.
  struct Case {
    int fwd, rev, zero;
  } cases[] = {{10, 5, 128}, {0, 0, 0},     {0, 0, 255},   {300, 0, 128}, {0, 300, 128}, {127, 128, 128},
               {3, 2, 1},    {255, 255, 0}, {1, 1, 255},   {0, 7, 3},     {40, 0, 250},  {-20, -30, 60}};
  for (const Case& c : cases) {
    uint8_t col[256], sm[256];
    // i and 255 - i are never equal, so every bin shows which column it came from.
    for (int i = 0; i < 256; ++i) col[i] = uint8_t(i), sm[i] = uint8_t(255 - i);
    setSmoothingBackground(col, sm, c.fwd, c.rev, c.zero);
    for (int i = 0; i < 256; ++i) {
      // The zero bin belongs to the forward side. Heights -20 and -30 around 60 ask for i >= 90
      // and i < 40, so nothing is kept.
      const bool kept = i >= c.zero - c.rev && i < c.zero + c.fwd;
      ASSERT_EQ(col[i], kept ? i : 255 - i) << "fwd " << c.fwd << " rev " << c.rev << " zero " << c.zero << " bin " << i;
    }
  }
}

// Ties go towards minus infinity, whereas std::round would turn 2.5 into 3.
TEST(Rounding, HalfGoesDown) {
  struct {
    float in;
    int out;
  } cases[] = {{2.5f, 2}, {2.51f, 3}, {-2.5f, -3}, {-2.4f, -2}, {0.49f, 0}, {7.0f, 7}};
  for (auto c : cases) EXPECT_EQ(roundValue(c.in), c.out) << c.in;
}

TEST(CalculRecordRow, CopiesTheDerivedWordsInRowOrder) {
  ColonneSpectre col{};
  // Each word carries its own index plus 1000, so an expected value names its source: 1134 in
  // row.w[2] is word 134. The row does not follow ascending word order.
  for (int n = 128; n < 160; ++n) col.w(n) = uint16_t(1000 + n);
  CalculRecord row{};
  row.reserved = 0xBEEF;
  int16_t io[8] = {};
  saveBufferCalcul(col, row, io);
  EXPECT_EQ(row.w[0], 1129);
  EXPECT_EQ(row.w[2], 1134);
  EXPECT_EQ(row.w[3], 1132);
  EXPECT_EQ(row.w[13], 1151);
  EXPECT_EQ(row.w[14], 1142);
  EXPECT_EQ(row.w[20], 1135);
  EXPECT_EQ(row.reserved, 0xBEEF);
  EXPECT_EQ(io[0], 1152);
  EXPECT_EQ(io[7], 1159);
}

TEST(ParamSpectreDefaults, DefaultsAndEnvelopeCoefficients) {
  ParamSpectre p;
  p.word5 = 77;
  initStructParamSpectre(p);
  EXPECT_EQ(p.word5, 77);
  EXPECT_EQ(p.showForward, 1);
  EXPECT_EQ(p.paletteMax, 256);
  EXPECT_EQ(p.threshold, 20);
  EXPECT_EQ(p.modeMValue[1], 28);
  EXPECT_EQ(p.modeMGain[0], 6);
  EXPECT_EQ(p.word16, 100);
  struct {
    int freq;
    bool to;
    float x;
  } cases[] = {{4, true, 2.0f}, {4, false, 4.0f}, {2, true, 4.0f}, {1, false, 4.0f}};
  // The same struct is reused, so each call must overwrite the previous coefX: 2 is wanted only
  // for frequency 4 with the flag set.
  for (auto c : cases) {
    initCoefEnveloppe(p, c.freq, c.to);
    EXPECT_EQ(p.coefA, 4.0f);
    EXPECT_EQ(p.coefX, c.x);
    EXPECT_EQ(p.coefS, 2.0f);
  }
}

}  // namespace
