/*
 * Encodes one sample slot in each layout, checks selected bytes at their fixed offsets, then
 * decodes it and compares fields. Buffers are filled with a marker value before encoding, so a
 * byte the encoder skips would show up instead of passing as zero.
 */
#include "common/records/trend_index.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/records/byte_codec.h"

namespace {

TrendIndex sample() {
  TrendIndex t{};
  t.id = 7;
  t.entry = 2;
  t.num_spectre = 1;
  std::strcpy(t.name, "PI");
  std::strcpy(t.unit, "cm/s");
  std::memcpy(t.format, "%1.2f12345", 10);  // fills the field, no zero
  // Non-zero padding proves that the encoders write zeros themselves and do not copy these bytes.
  t.pad[0] = 0xAA;
  t.pad[1] = 0xBB;
  t.rangeMin = -1.5;
  t.scaleMax = 250.0;
  t.alarmMax = 3.25;
  t.direction = -1;
  t.word156 = 5;
  t.word160 = 6;
  t.inUse = 1;
  return t;
}

TEST(TrendIndexTest, CurrentLayoutGoldenBytesAndRoundTrip) {
  uint8_t b[kTrendIndexSize];
  std::memset(b, 0xEE, sizeof b);
  encodeTrendIndex(sample(), b);
  EXPECT_EQ(records::getU32(b, 0), 7u);
  EXPECT_EQ(records::getU32(b, 8), 1u);
  EXPECT_EQ(std::memcmp(b + 12, "PI\0", 3), 0);
  EXPECT_EQ(std::memcmp(b + 92, "%1.2f12345", 10), 0);
  EXPECT_EQ(b[102], 0);
  EXPECT_EQ(b[103], 0);
  double v;
  // Reads the stored bytes straight into a double, which checks the order of the two words
  // independently of getF64.
  std::memcpy(&v, b + 128, 8);
  EXPECT_EQ(v, 250.0);
  // The direction -1 is stored in two's complement, so all its bits are set.
  EXPECT_EQ(records::getU32(b, 152), 0xFFFFFFFFu);
  EXPECT_EQ(records::getU32(b, 164), 1u);
  TrendIndex back;
  decodeTrendIndex(b, back);
  EXPECT_EQ(back.direction, -1);
  EXPECT_EQ(back.word160, 6);
  EXPECT_EQ(back.alarmMax, 3.25);
  EXPECT_EQ(std::memcmp(back.format, "%1.2f12345", 10), 0);
}

// The older writer left the format and pad bytes as they happened to be in
// memory; they are now the format text and zeros.
TEST(TrendIndexTest, OldLayoutWritesFormatZeroesPadAndConverts) {
  uint8_t b[kTrendIndexOldSize];
  std::memset(b, 0xEE, sizeof b);
  encodeTrendIndexOld(sample(), b);
  EXPECT_EQ(std::memcmp(b + 92, "%1.2f12345", 10), 0);
  EXPECT_EQ(b[102], 0);
  EXPECT_EQ(b[103], 0);
  EXPECT_EQ(records::getU32(b, 152), 1u);  // in-use word
  TrendIndex back;
  // The sample has direction -1 and words 5 and 6, and the target starts as 0x55 bytes, so the 1
  // and the zeros below can only come from the conversion.
  std::memset(&back, 0x55, sizeof back);
  decodeTrendIndexOld(b, back);
  EXPECT_EQ(back.direction, 1);
  EXPECT_EQ(back.word156, 0);
  EXPECT_EQ(back.word160, 0);
  EXPECT_EQ(back.inUse, 1);
  EXPECT_EQ(back.scaleMax, 250.0);
  EXPECT_STREQ(back.unit, "cm/s");
}

}  // namespace
