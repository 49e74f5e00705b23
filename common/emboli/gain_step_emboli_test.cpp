// Emboli on the board's own flow while the clinician steps the display gain:
// detection goes on through the step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/emboli/testing/emboli_chain.h"
#include "common/processing/testing/board_columns.h"
#include "common/processing/transfer_table.h"
#include "devlib/board_tables.h"
#include "sim/scenario.h"

namespace {

using emboli_testing::EmboliChain;

// Ten seconds at one display gain, then five at another with an embolus
// (12 to 18 dB, on the first gate of a probe and 10 ms later on its second)
// every 700 ms: every embolus of the five seconds is found, and nothing
// else, whichever way the gain steps. (After 28 to 4 the envelope stayed
// empty while the gain was low, and 6 of 7 emboli went unseen.)
TEST(GainStepEmboli, EmboliAfterADisplayGainStepAreFound) {
  constexpr long kBefore = 2000;
  constexpr int kEmboli = 7;
  std::string text = "seed 3\n";
  for (int k = 0; k < kEmboli; ++k)
    text += "embolus at_ms=" + std::to_string(kBefore * 5 + 400 + 700 * k) + " gate=" + (k % 2 ? "2" : "0") +
            " energy_db=" + std::to_string(12 + k % 3 * 3) + " duration_ms=40 linked=" + (k % 2 ? "3" : "1") +
            " lag_ms=10\n";
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(text, &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  const struct Step {
    int from, to;
  } steps[] = {{28, 4}, {28, 12}, {20, 4}, {12, 28}, {4, 24}};
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << "display gain " << st.from << " to " << st.to);
    sim::SignalGenerator board(sc.signal);
    sim::CommandState cmd;
    for (auto& u : cmd.units) {
      u.probeCode = 6;
      u.gates = 2;
      u.power = uint8_t(getPowerValue(0, 2, 0));
    }
    for (auto& ch : cmd.channels) ch.gain = 7;
    EmboliChain chain;
    uint8_t tables[EmboliChain::kGates][256];
    for (int g = 0; g < EmboliChain::kGates; ++g) {
      chain.records[g].resolution = 3;
      setParamAffineSpectre(tables[g], st.from, 20);
    }
    chain.rebind();
    for (int g = 0; g < EmboliChain::kGates; ++g) chain.settings[g].tableAffine = tables[g];
    cmd.prf = uint8_t(tab_PRF[3]);
    ColonneSpectre raw;
    for (long t = 0; t < kBefore + 1000 + 700L * kEmboli; ++t) {
      if (t == kBefore)
        for (auto& table : tables) setParamAffineSpectre(table, st.to, 20);
      uint8_t block[sim::kLocalBlockSize];
      sim::buildColumnBlock(board, cmd, t, std::nullopt, block);
      for (int g = 0; g < EmboliChain::kGates; ++g) {
        ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(g), raw, 3));
        processGateColumn(chain.env, chain.gates[g], chain.settings[g], raw, chain.ring[g].data(),
                          EmboliChain::kRing, int(t % EmboliChain::kRing), nullptr);
      }
      ++chain.env.nbPointsCorrelEmbole;
      ++chain.clock;
    }
    int found = 0;
    for (const emboli_testing::JudgedEvent& e : chain.judged) {
      const long at = long(e.event.openedAt) - (kBefore + 80);
      const bool onTime = at >= 0 && at % 140 <= 6 && at / 140 < kEmboli;
      EXPECT_TRUE(onTime && e.type == EVENT_EMBOLE) << "event " << e.type << " at column " << e.event.openedAt;
      found += onTime && e.type == EVENT_EMBOLE;
    }
    EXPECT_EQ(found, kEmboli);
  }
}

}  // namespace
