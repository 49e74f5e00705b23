// Emboli and artefacts of a board scenario, through the simulated board's
// column blocks, the processing core and the detector.
#include <gtest/gtest.h>

#include "common/emboli/testing/emboli_chain.h"
#include "common/processing/testing/board_columns.h"
#include "sim/scenario.h"

namespace {

using emboli_testing::EmboliChain;

TEST(SimulatedBoardEmboli, ScenarioBurstsAreDetectedAsTheirKind) {
  struct Case {
    const char* burst;
    uint32_t type;
  } cases[] = {
      {"embolus at_ms=3500 gate=0 energy_db=15 duration_ms=75", EVENT_EMBOLE},
      {"artefact at_ms=3500 gates=0 energy_db=12 duration_ms=60", EVENT_ARTEFACT},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.burst);
    std::vector<std::string> errors;
    const sim::Scenario sc = sim::parseScenario(std::string("seed 4\ngate all model=steady\n") + cs.burst, &errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    sim::SignalGenerator board(sc.signal);
    sim::CommandState cmd;
    for (auto& u : cmd.units) {
      u.probeCode = 6;
      u.gates = 2;
    }
    EmboliChain chain;  // two 2 MHz probes, baseline 64 as the scenario's gates
    auto run = [&](long columns) {
      uint8_t block[sim::kLocalBlockSize];
      ColonneSpectre raw;
      for (long i = 0; i < columns; ++i) {
        sim::buildColumnBlock(board, cmd, chain.clock, std::nullopt, block);
        const int c = int(chain.clock % EmboliChain::kRing);
        for (int g = 0; g < EmboliChain::kGates; ++g) {
          ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(g), raw));
          processGateColumn(chain.env, chain.gates[g], chain.settings[g], raw, chain.ring[g].data(),
                            EmboliChain::kRing, c, nullptr);
        }
        ++chain.env.nbPointsCorrelEmbole;
        ++chain.clock;
      }
    };
    run(650);  // steady flow first (the detector's warm-up may judge a start-up candidate)
    chain.judged.clear();
    run(200);
    ASSERT_EQ(chain.judged.size(), 1u);
    EXPECT_EQ(chain.judged[0].type, cs.type);
    EXPECT_EQ(chain.judged[0].event.side, 0);
    EXPECT_NEAR(long(chain.judged[0].event.openedAt), 700, 3);
  }
}

}  // namespace
