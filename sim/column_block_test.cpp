#include "sim/column_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

uint16_t word(const uint8_t* b, int off) { return static_cast<uint16_t>(b[off] | (b[off + 1] << 8)); }

std::vector<std::pair<uint16_t, uint16_t>> records(const uint8_t* b) {
  std::vector<std::pair<uint16_t, uint16_t>> out;
  int total = word(b, 2);
  for (int off = 4; off < total && off + 4 <= 2048;) {
    out.emplace_back(word(b, off), word(b, off + 2));
    off += 4 + word(b, off + 2);
  }
  return out;
}

sim::CommandState twoUnits(uint8_t prf) {
  sim::CommandState c;
  c.prf = prf;
  c.soundTrack = 1;
  for (auto& u : c.units) {
    u.probeCode = 3;
    u.gates = 2;
    u.modeM = 1;
  }
  return c;
}

TEST(ColumnBlock, LayoutPerConfiguration) {
  sim::SignalGenerator gen{sim::SignalScenario{}};
  uint8_t b[sim::kLocalBlockSize];
  struct Case {
    const char* name;
    sim::CommandState cmd;
    std::vector<std::pair<uint16_t, uint16_t>> expected;
  };
  sim::CommandState none;
  sim::CommandState one;
  one.units[0].probeCode = 3;
  sim::CommandState unit1;
  unit1.units[1].probeCode = 8;
  unit1.units[1].gates = 2;
  sim::CommandState slow = twoUnits(250);  // 2000 Hz: 10 I/Q pairs per 5 ms
  const Case cases[] = {
      {"no unit configured", none, {{0x1000, 16}}},
      {"one gate", one, {{0x1000, 16}, {0x2000, 256}}},
      {"unit 1 only", unit1, {{0x1000, 16}, {0x2001, 256}, {0x2101, 256}}},
      {"everything, slow sampling",
       slow,
       {{0x1000, 16}, {0x2000, 256}, {0x2100, 256}, {0x3000, 32}, {0x4000, 40}, {0x2001, 256}, {0x2101, 256},
        {0x3001, 32}, {0x4001, 40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::BlockInfo info = sim::buildColumnBlock(gen, c.cmd, 7, std::nullopt, b);
    EXPECT_EQ(records(b), c.expected);
    EXPECT_EQ(word(b, 0), 7);
    EXPECT_EQ(info.total, word(b, 2));
    EXPECT_FALSE(info.soundCapped);
  }
}

// Two full units at the fastest sampling cannot carry 5 ms of sound: the
// sound records shrink so the block stays within 2020 bytes.
TEST(ColumnBlock, SoundIsCappedToFit) {
  sim::SignalGenerator gen{sim::SignalScenario{}};
  uint8_t b[sim::kLocalBlockSize];
  for (uint8_t prf : {20, 25, 32, 41}) {
    sim::BlockInfo info = sim::buildColumnBlock(gen, twoUnits(prf), 0, std::nullopt, b);
    EXPECT_LE(word(b, 2), sim::kBlockBudget) << int(prf);
    EXPECT_EQ(info.soundWanted, std::min(127, sim::soundPairsOf(prf, 0)));
    EXPECT_EQ(info.soundCapped, info.soundPairs[0] < info.soundWanted) << int(prf);
    EXPECT_EQ(info.soundPairs[0], info.soundPairs[1]);
  }
  sim::BlockInfo fastest = sim::buildColumnBlock(gen, twoUnits(20), 0, std::nullopt, b);
  EXPECT_TRUE(fastest.soundCapped);
  EXPECT_EQ(fastest.soundPairs[0], 109);  // (2020 - 1144 - 8) / 8
  sim::CommandState oneUnit = twoUnits(20);
  oneUnit.units[1].probeCode = 0;
  sim::BlockInfo single = sim::buildColumnBlock(gen, oneUnit, 0, std::nullopt, b);
  EXPECT_FALSE(single.soundCapped);
  EXPECT_EQ(single.soundPairs[0], 125);
}

// The sound of a run of columns lasts as long as the columns at the rate the
// board samples: a rate that is no whole number of pairs a column gives the
// two neighbouring counts in turn, never the rounded count every time.
TEST(ColumnBlock, SoundPairsCarryTheFractionOfTheRate) {
  sim::SignalGenerator gen{sim::SignalScenario{}};
  uint8_t b[sim::kLocalBlockSize];
  struct Case {
    uint8_t prf;
    int low, high;  // the counts a column may carry
  };
  const Case cases[] = {{128, 19, 20}, {250, 10, 10}, {125, 20, 20}, {41, 60, 61}, {136, 18, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.prf));
    sim::CommandState cmd = twoUnits(c.prf);
    cmd.units[1].probeCode = 0;
    constexpr int kColumns = 2000;  // ten seconds
    long pairs = 0;
    int seen[2] = {0, 0};
    for (int64_t col = 0; col < kColumns; ++col) {
      const sim::BlockInfo info = sim::buildColumnBlock(gen, cmd, col, std::nullopt, b);
      ASSERT_GE(info.soundPairs[0], c.low) << col;
      ASSERT_LE(info.soundPairs[0], c.high) << col;
      ++seen[info.soundPairs[0] - c.low > 0 ? 1 : 0];
      pairs += info.soundPairs[0];
    }
    // Ten seconds of sampling at 500 kHz / prf, to the pair.
    EXPECT_EQ(pairs, long(std::floor(500000.0 / c.prf * kColumns * 0.005)));
    if (c.low != c.high) EXPECT_GT(seen[0] * seen[1], 0);
  }
  // 500 kHz / 128: 19 and 20 in turn from the first column.
  EXPECT_EQ(sim::soundPairsOf(128, 0), 19);
  EXPECT_EQ(sim::soundPairsOf(128, 1), 20);
}

TEST(ColumnBlock, MalformedVariants) {
  sim::SignalGenerator gen{sim::SignalScenario{}};
  uint8_t b[sim::kLocalBlockSize];
  sim::CommandState c = twoUnits(100);
  using K = sim::BlockFaultKind;
  sim::buildColumnBlock(gen, c, 0, K::Total2049, b);
  EXPECT_EQ(word(b, 2), 2049);
  sim::buildColumnBlock(gen, c, 0, K::Spectrum255, b);
  EXPECT_EQ(records(b)[1], std::make_pair(uint16_t{0x2000}, uint16_t{255}));
  sim::buildColumnBlock(gen, c, 0, K::ModeM31, b);
  EXPECT_EQ(records(b)[3], std::make_pair(uint16_t{0x3000}, uint16_t{31}));
  for (auto [kind, size] : {std::pair{K::Sound511, 511}, std::pair{K::Sound512, 512}}) {
    sim::buildColumnBlock(gen, c, 0, kind, b);
    EXPECT_EQ(records(b)[4], std::make_pair(uint16_t{0x4000}, static_cast<uint16_t>(size)));
    EXPECT_LE(word(b, 2), sim::kBlockBudget);
  }
  sim::BlockInfo full = sim::buildColumnBlock(gen, c, 0, std::nullopt, b);
  sim::buildColumnBlock(gen, c, 0, K::Truncated, b);
  EXPECT_LT(word(b, 2), full.total);
  // The last record claims more data than the block holds.
  int off = 4, total = word(b, 2);
  while (off + 4 + word(b, off + 2) <= total) off += 4 + word(b, off + 2);
  EXPECT_LT(off, total);
}

}  // namespace
