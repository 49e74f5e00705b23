/*
 * Runs one zeroed gate record through the whole binding: settings out, a replayed resolution back
 * in, then chosen rows out and an index result back in.
 */
#include "common/processing/gate_binding.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GateBinding, SettingsIndicesAndResultsThroughTheGateRecord) {
  DoppGate d{};
  d.signe = 1;
  d.baseline = 100;
  d.probeType = 15;
  d.freqCode = 4;
  d.frequency = 4.0f;
  d.resolution = 3;
  d.diameter = 22;
  // The record holds the angle as an unsigned byte, 226 here, and it must come back as -30.
  d.angle = uint8_t(int8_t(-30));
  d.courbe = 4;
  const uint8_t table[256] = {};
  GateSettings s = gateSettingsOf(d, 2, table);
  EXPECT_EQ(s.gate, 2);
  EXPECT_TRUE(s.invert);
  EXPECT_EQ(s.baseline, 100);
  EXPECT_TRUE(s.toProbe);
  EXPECT_EQ(s.angle, -30);
  EXPECT_EQ(s.curveChoice, 4);
  EXPECT_EQ(s.tableAffine, table);
  s.resolutionCode = 6;
  storeReplayedResolution(s, d);
  EXPECT_EQ(d.resolution, 6);

  const uint32_t rows[4] = {0, 19, 24, 40};
  for (int k = 0; k < 4; ++k) d.indexChoice[6 * k] = rows[k];
  GateIndexTables t;
  IndexFilter f;
  setIndices(t, d, f, 2);
  EXPECT_EQ(t.forward[1].id, 19);
  EXPECT_EQ(t.reverse[2].id, 24);
  t.forward[1].value = 88.0f;
  t.forward[1].valid = 1;
  saveStructIndice(t, 1, d);
  // Slot 1 starts at word 6: the row id is there, validity at word 9 and the value's float bits at
  // word 11.
  EXPECT_EQ(d.indexChoice[6], 19u);
  EXPECT_EQ(d.indexChoice[6 + 3], 1u);
  float v;
  std::memcpy(&v, &d.indexChoice[6 + 5], 4);
  EXPECT_EQ(v, 88.0f);
}

}  // namespace
