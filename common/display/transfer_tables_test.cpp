/*
 * Fills the transfer tables from gains, thresholds and limits and checks selected entries,
 * including calls that must write nothing. The tables are globals, so each ramp case first
 * overwrites them with a marker byte that shows which entries were left alone.
 */
#include "common/display/transfer_tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GateTransferTables, RampsAndEdgeCases) {
  struct Entry {
    int index, value;
  };
  struct Case {
    const char* what;
    bool fromSliders;  // buildTableAffine(min, max) instead of gain and threshold
    int a, b;
    std::vector<Entry> expected;  // -1: entry left as it was (0x77)
  } cases[] = {
      {"gain 0, threshold 20: top 255, bottom 51", false, 0, 20,
       {{0, 0}, {50, 0}, {51, 0}, {52, 1}, {254, 253}, {255, 254}}},
      {"gain 32: top 20, bottom 4", false, 32, 20, {{3, 0}, {4, 0}, {19, 238}, {20, 254}, {255, 254}}},
      {"gain 16, threshold 0: no dead band", false, 16, 0, {{0, 0}, {1, 1}, {137, 252}, {138, 254}}},
      {"threshold 100: bottom reaches top, old table stays", false, 10, 100, {{0, -1}, {255, -1}}},
      {"sliders 32..256: no 254 tail", true, 32, 256, {{31, 0}, {32, 0}, {255, 253}}},
      {"sliders 40..200", true, 40, 200, {{39, 0}, {120, 127}, {199, 252}, {200, 254}}},
      {"sliders max <= min: nothing written", true, 100, 100, {{0, -1}, {255, -1}}},
  };
  // In the case with sliders 40..200, entry 120 is halfway up the ramp and holds 127, half of 254.
  for (const Case& c : cases) {
    std::memset(tableaffine, 0x77, sizeof tableaffine);
    if (c.fromSliders)
      buildTableAffine(2, c.a, c.b);
    else
      setParamAffineSpectre(2, c.a, c.b);
    for (const Entry& e : c.expected)
      EXPECT_EQ(tableaffine[2 * 256 + e.index], e.value < 0 ? 0x77 : e.value)
          << c.what << ", entry " << e.index;
    // Only gate 2's table is written.
    EXPECT_EQ(tableaffine[1 * 256 + 255], 0x77) << c.what;
    // Together with the check above this covers the entries directly before and after gate 2's
    // table, where an overrun would show first.
    EXPECT_EQ(tableaffine[3 * 256], 0x77) << c.what;
  }
  std::memset(tableaffine, 0x77, sizeof tableaffine);
  setParamAffineSpectre(4, 0, 20);
  setParamAffineSpectre(-1, 0, 20);
  for (uint8_t v : tableaffine) ASSERT_EQ(v, 0x77);
}

TEST(LogTables, LogarithmicAndDecibelCurves) {
  buildTableLog(1.0f, 256.0f);
  buildTableDB(1.0f, 256.0f);
  // Entry 1 stands for x = 1.996: ln(x) x 255 / ln(256) is 31.8, stored as 32, and with 82 it is
  // 10.2, stored as 10.
  struct {
    int index, log, db;
  } cases[] = {{0, 0, 0}, {1, 32, 10}, {2, 50, 16}, {128, 223, 72}, {255, 255, 82}};
  for (const auto& c : cases) {
    EXPECT_EQ(tablelog[c.index], c.log) << c.index;
    EXPECT_EQ(tableDB[c.index], c.db) << c.index;
  }
  // No logarithm to take: the tables stay.
  buildTableLog(0.0f, 256.0f);
  buildTableDB(1.0f, 1.0f);
  EXPECT_EQ(tablelog[128], 223);
  EXPECT_EQ(tableDB[128], 72);
  // Below x = 1 the curve is held at 0 rather than wrapping.
  buildTableLog(0.5f, 256.0f);
  // ln(0.5) scales to about -32, which would wrap to 224 in a byte.
  EXPECT_EQ(tablelog[0], 0);
}

}  // namespace
