/*
 * Builds DMA blocks in memory, runs them through the real parser and storeColumnBlock, and reads
 * the result back from the rings. The tests cover a full two-unit block, the analog inputs with
 * and without the option, a short analog record and a refused block. The rings are static and
 * shared by the tests, so each test works on a column of its own.
 */
#include "monitor/intake/column_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "monitor/state/rings.h"

namespace {

// Writes four header bytes, then each record as tag, size and data, low byte first. The total
// length is taken before the padding to 2048, so the padding is not read as records.
std::vector<uint8_t> block(std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> records) {
  std::vector<uint8_t> b(4, 0);
  for (auto& [tag, data] : records) {
    b.push_back(tag & 0xFF);
    b.push_back(tag >> 8);
    b.push_back(data.size() & 0xFF);
    b.push_back(data.size() >> 8);
    b.insert(b.end(), data.begin(), data.end());
  }
  b[2] = b.size() & 0xFF;
  b[3] = b.size() >> 8;
  b.resize(2048, 0);
  return b;
}

// Counts up from first and wraps at 256, so a value tells its position: bytes(256, 20) ends in 275
// - 256 = 19.
std::vector<uint8_t> bytes(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t(first + i);
  return v;
}

const unsigned char* raw(int gate, int col) {
  return reinterpret_cast<const unsigned char*>(tab_ech_brut[gate * kRingLength + col]);
}

class ColumnStore : public ::testing::Test {
 protected:
  // Sets the pointers only. Ring contents outlive a test, so one that needs a known old value
  // writes it first.
  void SetUp() override { layoutColumnRings(); }
};

TEST_F(ColumnStore, BilateralBlockFillsEveryGateAndUnit) {
  // The last column of a ring, where an index one too high would land in the next gate's or unit's
  // columns.
  const int col = 11999;
  std::vector<uint8_t> analog = {1, 0, 0xFF, 0xFF, 0, 0x80, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0};
  auto b = block({{0x1000, analog},
                  {0x2000, bytes(256, 10)}, {0x2100, bytes(256, 20)}, {0x3000, bytes(32, 30)}, {0x4000, bytes(511, 40)},
                  {0x2001, bytes(256, 50)}, {0x2101, bytes(256, 60)}, {0x3001, bytes(32, 70)}, {0x4001, bytes(8, 80)}});
  storeColumnBlock(dma::parseColumnBlock(b.data(), b.size(), 2), col, true);

  EXPECT_EQ(raw(0, col)[0], 10);
  EXPECT_EQ(raw(1, col)[255], uint8_t(20 + 255));
  EXPECT_EQ(raw(2, col)[0], 50);
  EXPECT_EQ(raw(3, col)[1], 61);
  EXPECT_EQ(tab_modeM[col]->data[31], 30 + 31);
  EXPECT_EQ(tab_modeM[kRingLength + col]->data[0], 70);
  EXPECT_EQ(tab_sound_track[col]->count, 127);  // 511 / 4
  EXPECT_EQ(tab_sound_track[kRingLength + col]->count, 2);
  EXPECT_EQ(tab_sound_track[kRingLength + col]->samples[0], 80 | (81 << 8));

  // Inputs as received in gate 0's raw words 152-159, negated in the ring.
  int16_t words[8];
  // Byte 304 is word 152.
  memcpy(words, raw(0, col) + 304, sizeof words);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[1], -1);
  EXPECT_EQ(words[2], -32768);
  EXPECT_EQ(tab_input[col]->input[0], -1);
  EXPECT_EQ(tab_input[col]->input[1], 1);
  EXPECT_EQ(tab_input[col]->input[7], -8);
}

TEST_F(ColumnStore, WithoutTheOptionInputsStayAsReceived) {
  const int col = 3;
  memset(tab_ech_brut[col], 0, 320);
  auto b = block({{0x1000, {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
  storeColumnBlock(dma::parseColumnBlock(b.data(), b.size(), 1), col, false);
  EXPECT_EQ(tab_input[col]->input[0], 9);
  EXPECT_EQ(raw(0, col)[304], 0);
}

TEST_F(ColumnStore, ShortAnalogRecordLeavesNoStaleInputs) {
  const int col = 4;
  // The four-byte record covers inputs 0 and 1 only, so this old value must come back as 0.
  tab_input[col]->input[7] = 1234;
  auto b = block({{0x1000, {2, 0, 3, 0}}});
  storeColumnBlock(dma::parseColumnBlock(b.data(), b.size(), 1), col, false);
  EXPECT_EQ(tab_input[col]->input[1], 3);
  EXPECT_EQ(tab_input[col]->input[7], 0);
}

TEST_F(ColumnStore, RefusedBlockKeepsThePreviousColumn) {
  const int col = 5;
  memset(tab_ech_brut[col], 0x77, 256);
  auto b = block({{0x2000, bytes(256, 1)}});
  // One byte more than the 2048-byte buffer makes the parser refuse the block as a whole, so the
  // 0x77 bytes must survive.
  b[2] = 0x01;  // total 2049
  b[3] = 0x08;
  dma::ColumnView v = dma::parseColumnBlock(b.data(), b.size(), 1);
  storeColumnBlock(v, col, false);
  EXPECT_EQ(raw(0, col)[0], 0x77);
}

}  // namespace
