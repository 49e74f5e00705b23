#include "monitor/gates/probe_select.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"

namespace {

class ProbeSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    resetConfigOndix();
    transfertDefaultDopp();
  }
  void TearDown() override {
    resetConfigOndix();
    num_config = 1;
  }
  // Fitted probes in slot order 1M, 2M, 4M, 8M, 16M, TO, SS.
  static void fit(std::vector<int> f) {
    int* flags[] = {&flag_1M, &flag_2M, &flag_4M, &flag_8M, &flag_16M, &flag_TO, &flag_SS};
    for (int s = 0; s < kNbProbeSlots; ++s) *flags[s] = f[s];
  }
};

TEST_F(ProbeSelect, ValidSlotsFollowPermissionFittingAndConfiguration) {
  fit({1, 1, 1, 1, 1, 1, 1});
  struct Case { int config, gate; std::vector<int> valid; } cases[] = {
      {1, 0, {1, 1, 1, 1, 1, 1, 1}}, {1, 1, {1, 1, 0, 0, 1, 0, 0}}, {1, 2, {1, 1, 0, 0, 0, 0, 0}},
      {1, 3, {0, 0, 0, 0, 0, 0, 0}}, {2, 0, {0, 0, 1, 1, 0, 1, 0}}, {6, 0, {0, 0, 1, 1, 0, 1, 0}},
      {6, 1, {1, 1, 0, 0, 1, 0, 0}}, {4, 0, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    num_config = c.config;
    for (int s = 0; s < kNbProbeSlots; ++s)
      EXPECT_EQ(checkProbeValid(c.gate, s), c.valid[s]) << "config " << c.config << " gate " << c.gate << " slot " << s;
  }
  fit({0, 1, 0, 0, 0, 0, 0});
  num_config = 1;
  EXPECT_EQ(checkProbeValid(0, kSlot4M), 0);  // permitted but not fitted
  EXPECT_EQ(checkProbeValid(0, kSlot2M), 1);
}

TEST_F(ProbeSelect, NextValidProbeBySetAndDirection) {
  struct Case { std::vector<int> fitted; int config, gate, code, dir, expected; } cases[] = {
      // Only the 2 MHz probe: gate 0 always comes back to code 3.
      {{0, 1, 0, 0, 0, 0, 0}, 1, 0, 3, +1, 3},
      {{0, 1, 0, 0, 0, 0, 0}, 1, 0, 3, -1, 3},
      {{0, 1, 0, 0, 0, 0, 0}, 4, 0, 1, +1, 3},
      // The device default (2, 4, 8 MHz) in slot order, wrapping.
      {{0, 1, 1, 1, 0, 0, 0}, 1, 0, 3, +1, 1},
      {{0, 1, 1, 1, 0, 0, 0}, 1, 0, 1, +1, 2},
      {{0, 1, 1, 1, 0, 0, 0}, 1, 0, 2, +1, 3},
      {{0, 1, 1, 1, 0, 0, 0}, 1, 0, 3, -1, 2},
      // Configurations 2 and 6: gate 0 only 4 MHz, 8 MHz and TO.
      {{1, 1, 1, 1, 1, 1, 1}, 2, 0, 1, +1, 2},
      {{1, 1, 1, 1, 1, 1, 1}, 2, 0, 2, +1, 11},
      {{1, 1, 1, 1, 1, 1, 1}, 6, 0, 11, +1, 1},
      {{1, 1, 1, 1, 1, 1, 1}, 6, 0, 1, -1, 11},
      // Second probe: 1 MHz and 2 MHz only.
      {{1, 1, 1, 1, 1, 1, 1}, 3, 2, 6, +1, 16},
      {{1, 1, 1, 1, 1, 1, 1}, 3, 2, 16, +1, 6},
      // Nothing valid: the slot after the start.
      {{0, 0, 0, 0, 0, 0, 0}, 1, 0, 3, +1, 1},
      {{1, 1, 1, 1, 1, 1, 1}, 1, 3, 7, +1, 0},
      // A code the row does not hold starts from slot 0.
      {{0, 1, 1, 0, 0, 0, 0}, 1, 0, 99, +1, 3},
  };
  for (const Case& c : cases) {
    fit(c.fitted);
    num_config = c.config;
    EXPECT_EQ(getNewValidProbecodeAnalog(c.gate, c.code, c.dir), c.expected)
        << "config " << c.config << " gate " << c.gate << " from " << c.code << " dir " << c.dir;
  }
}

TEST_F(ProbeSelect, LoadingAPulsedProbeFillsBothGatesAndKeepsTheOldProbesMemory) {
  loadDefaultParameters(4);  // 2 MHz pair on unit 0, gates pointing at the probe's records
  pCurrentDopp[0]->depth = 45;  // the operator's setting of the 2 MHz probe
  saveCurrentDopp(0);
  fillStructProbeAnalog(0, kProbe4M);
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe4M);
  EXPECT_EQ(pCurrentDopp[0]->freqCode, 4);
  EXPECT_EQ(pCurrentDopp[0]->gateNumber, 1);
  EXPECT_EQ(pCurrentDopp[1]->probeType, kProbe4M);
  EXPECT_EQ(pCurrentDopp[1]->gateNumber, 2);
  EXPECT_EQ(pCurrentDopp[0], gateWorkingRecord(0));
  EXPECT_EQ(pCurrentDopp[1], gateWorkingRecord(1));
  // The 2 MHz probe's record still holds its own settings: going back restores them.
  EXPECT_EQ(CurrentPen2M1g1.probeType, kProbe2MFirst);
  EXPECT_EQ(CurrentPen2M1g1.depth, 45);
  saveCurrentDopp(0);
  fillStructProbeAnalog(0, kProbe2MFirst);
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe2MFirst);
  EXPECT_EQ(pCurrentDopp[0]->depth, 45);
  EXPECT_EQ(pCurrentDopp[1]->probeType, 4);  // the 2 MHz second gate's own code
}

TEST_F(ProbeSelect, CodesWithoutARecordAndUnusedSecondGatesChangeNothing) {
  loadDefaultParameters(1);  // one 2 MHz gate; gate 1 not in use
  const DoppGate before0 = *pCurrentDopp[0];
  for (int code : {0, 4, 7, 9, 13, 17, 18, 200}) {
    fillStructProbeAnalog(0, code);
    EXPECT_EQ(pCurrentDopp[0]->probeType, before0.probeType) << code;
  }
  fillStructProbeAnalog(0, kProbe8M);
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe8M);
  EXPECT_EQ(pCurrentDopp[1], &CurrentPenNone);  // no second gate was made
  EXPECT_EQ(CurrentPenNone.probeType, 0);
  fillStructProbeAnalog(4, kProbe8M);  // no such gate
}

TEST_F(ProbeSelect, DialogItemsAndTheirCodes) {
  struct Item { int item, gate, config, code; } items[] = {
      {1, 0, 1, 12}, {1, 1, 2, 14}, {1, 1, 4, 13}, {1, 2, 3, 16}, {1, 3, 8, 17}, {2, 0, 1, 3}, {2, 1, 6, 5},
      {2, 1, 4, 4},  {2, 2, 3, 6},  {2, 3, 8, 7},  {3, 2, 3, 1},  {4, 0, 1, 2},  {5, 0, 1, 8}, {5, 1, 2, 10},
      {5, 1, 4, 9},  {5, 2, 3, 0},  {6, 0, 1, 11}, {7, 0, 1, 15}, {9, 0, 1, 3},
  };
  for (const Item& i : items)
    EXPECT_EQ(probeCodeForMenuItem(i.item, i.gate, i.config), i.code) << "item " << i.item << " gate " << i.gate;
  struct Shown { int type, freq, item; } shown[] = {{12, 1, 1}, {3, 2, 2}, {1, 4, 3}, {2, 8, 4},
                                                     {8, 16, 5}, {11, 4, 6}, {15, 4, 7}, {0, 0, 2}};
  for (const Shown& s : shown) {
    DoppGate r{};
    r.probeType = uint8_t(s.type);
    r.freqCode = uint8_t(s.freq);
    EXPECT_EQ(probeMenuItem(r), s.item) << s.type;
  }
}

}  // namespace
