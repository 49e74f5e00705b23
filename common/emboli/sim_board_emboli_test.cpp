// Emboli and artefacts of a board scenario, through the simulated board's
// column blocks, the processing core and the detector.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/emboli/testing/emboli_chain.h"
#include "common/processing/testing/board_columns.h"
#include "sim/scenario.h"

namespace {

using emboli_testing::EmboliChain;

// A board scenario through the four gates of the chain (two 2 MHz probes,
// each with two linked gates, baseline 64 as the truth models' gates), with
// detection armed from the first column.
struct BoardRun {
  std::unique_ptr<sim::SignalGenerator> board;
  sim::CommandState cmd;
  EmboliChain chain;

  explicit BoardRun(const std::string& text) {
    std::vector<std::string> errors;
    const sim::Scenario sc = sim::parseScenario(text, &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    board = std::make_unique<sim::SignalGenerator>(sc.signal);
    for (auto& u : cmd.units) {
      u.probeCode = 6;
      u.gates = 2;
    }
  }
  void run(long columns) {
    uint8_t block[sim::kLocalBlockSize];
    ColonneSpectre raw;
    for (long i = 0; i < columns; ++i) {
      sim::buildColumnBlock(*board, cmd, chain.clock, std::nullopt, block);
      const int c = int(chain.clock % EmboliChain::kRing);
      for (int g = 0; g < EmboliChain::kGates; ++g) {
        ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(g), raw));
        processGateColumn(chain.env, chain.gates[g], chain.settings[g], raw, chain.ring[g].data(),
                          EmboliChain::kRing, c, nullptr);
      }
      ++chain.env.nbPointsCorrelEmbole;
      ++chain.clock;
    }
  }
};

TEST(SimulatedBoardEmboli, ScenarioBurstsAreDetectedAsTheirKind) {
  struct Case {
    const char* burst;
    uint32_t type;
  } cases[] = {
      {"embolus at_ms=3500 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15", EVENT_EMBOLE},
      {"artefact at_ms=3500 gates=0 energy_db=12 duration_ms=60", EVENT_ARTEFACT},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.burst);
    BoardRun b(std::string("seed 4\ngate all model=steady\n") + cs.burst);
    b.run(850);  // from the first column: the warm-up judges nothing
    ASSERT_EQ(b.chain.judged.size(), 1u);
    EXPECT_EQ(b.chain.judged[0].type, cs.type);
    EXPECT_EQ(b.chain.judged[0].event.side, 0);
    EXPECT_NEAR(long(b.chain.judged[0].event.openedAt), 700, 3);
  }
}

// Detection armed at the start of a run, and probe slips of 0.3 to 2 s: no
// event but the scenario's emboli (the slow reference started at 0 and fell
// during a slip, so the flow at the start and on its return was an embolus).
TEST(SimulatedBoardEmboli, StartsAndSignalLossesGiveNoFalseEmboli) {
  const char* flows[] = {
      "gate all model=steady",
      "gate all model=beats period=120 vs=90 vd=35 level=60",
  };
  for (const char* flow : flows) {
    SCOPED_TRACE(flow);
    BoardRun b(std::string("seed 6\n") + flow +
               "\nloss at_ms=4000 duration_ms=300\n"
               "loss at_ms=8000 duration_ms=1500\n"
               "loss at_ms=14000 duration_ms=2000 gates=0,1\n"
               "embolus at_ms=20000 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15\n"
               "embolus at_ms=21000 gate=2 energy_db=15 duration_ms=75 linked=3 lag_ms=15\n");
    b.run(3400);
    for (const auto& e : b.chain.judged) ADD_FAILURE() << "event at " << e.event.openedAt;
    b.run(23000 / 5 - 3400);
    ASSERT_EQ(b.chain.judged.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(b.chain.judged[size_t(k)].type, EVENT_EMBOLE);
      EXPECT_EQ(b.chain.judged[size_t(k)].event.side, k);
      EXPECT_NEAR(long(b.chain.judged[size_t(k)].event.openedAt), 4000 + 200 * k, 3);
    }
  }
}

// The board's lagged pairs on a probe's two gates, 0.9 cm apart, the flow's
// envelope at 29 cm/s (30 bins of 25 Hz): the blood takes about 6 columns
// across, an embolus riding slower blood (70 % of the envelope's velocity)
// up to 9. Bursts that reach the second gate within that are emboli; bursts
// 60 ms (12 columns) or more late are artefacts, also when the first gate's
// candidate has ended before the second gate's burst comes (250 ms: long
// after the first gate's candidate and its wait, it stood as an embolus seen
// on one gate), and so is a burst on both gates at once (faster than any
// blood: a knock). One the second gate never sees stands on its other tests:
// an embolus.
TEST(SimulatedBoardEmboli, TwoGateCheckHoldsTheLagAgainstTheBloodTransit) {
  struct Case {
    int lagMs, durationMs;
    uint32_t type;
  } cases[] = {
      {0, 75, EVENT_ARTEFACT},   {15, 75, EVENT_EMBOLE},    {25, 30, EVENT_EMBOLE},
      {35, 50, EVENT_EMBOLE},    {45, 30, EVENT_EMBOLE},    {60, 75, EVENT_ARTEFACT},
      {60, 30, EVENT_ARTEFACT},  {100, 50, EVENT_ARTEFACT}, {250, 30, EVENT_ARTEFACT},
      {-1, 50, EVENT_EMBOLE},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(testing::Message() << "lag " << cs.lagMs << " ms, burst " << cs.durationMs << " ms");
    const std::string partner = cs.lagMs < 0 ? "" : " linked=1 lag_ms=" + std::to_string(cs.lagMs);
    BoardRun b("seed 8\ngate all model=steady height=30 swing=0\nembolus at_ms=5000 gate=0 energy_db=15 duration_ms=" +
               std::to_string(cs.durationMs) + partner + "\n");
    b.run(1400);
    ASSERT_EQ(b.chain.judged.size(), 1u);
    EXPECT_EQ(b.chain.judged[0].type, cs.type);
    EXPECT_NEAR(long(b.chain.judged[0].event.openedAt), 1000, 3);
    EXPECT_GE(b.chain.det.delta_ref, 4);
    EXPECT_LE(b.chain.det.delta_ref, 7);
  }
}

}  // namespace
