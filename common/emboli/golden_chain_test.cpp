// The golden check of the processing chain and the emboli detector: board
// scenarios (beats, steady and Doppler flow, emboli on one gate and on linked
// gates, artefacts, signal losses, a drift) through the four gates of the
// chain, every output hashed per column and every judged event, against the
// run recorded in resources/test/golden_chain.txt. A speed change must leave
// this file as it stands; a change of what is computed rewrites it on purpose
// (TCD_UPDATE_GOLDEN=1 writes the new run there).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/emboli/testing/emboli_chain.h"
#include "common/processing/calcul_record.h"
#include "common/processing/testing/board_columns.h"
#include "sim/scenario.h"

namespace {

using emboli_testing::EmboliChain;

const char* const kGoldenFile = TCD_SOURCE_DIR "/resources/test/golden_chain.txt";
constexpr long kColumns = 1200;

const char* const kScenarios[] = {
    // Beats of known truth, an embolus on gate 0 seen 15 ms later on gate 1, a knock on all gates.
    "seed 3\ngate all model=steady\ngate 0 model=beats period=160 vs=120 vd=40\ngate 1 model=beats period=160\n"
    "embolus at_ms=2500 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=15\n"
    "artefact at_ms=4000 gates=all energy_db=12 duration_ms=40\n",
    // Both directions, a one-sided knock, a probe slip and an embolus on the second unit.
    "seed 9\ngate all model=beats direction=both period=70 vs=90 vd=25 rise=12 decay=45\n"
    "artefact at_ms=1500 gates=0,1 energy_db=20 duration_ms=40 direction=forward\n"
    "loss at_ms=2500 gates=2,3 duration_ms=400\n"
    "embolus at_ms=4500 gate=2 energy_db=18 duration_ms=60 linked=3 lag_ms=10\n",
    // The board's own Doppler flow, reverse on the second unit, with a drift.
    "seed 5\ngate all hr=80 noise=12 drift_db_per_min=6\ngate 2 direction=reverse\ngate 3 direction=both\n"
    "embolus at_ms=3000 gate=0 energy_db=20 duration_ms=30\n"
    "embolus at_ms=4200 gate=2 energy_db=12 duration_ms=100 linked=3 lag_ms=0\n",
    // Linked gates too late for the blood's transit: artefacts.
    "seed 8\ngate all model=steady height=30 swing=0\n"
    "embolus at_ms=2000 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=60\n"
    "embolus at_ms=4000 gate=2 energy_db=15 duration_ms=30 linked=3 lag_ms=250\n",
    // Dim flow with frequent knocks and a long loss on every gate.
    "seed 12\ngate all model=beats period=100 vs=80 vd=30 rise=12 decay=50 level=40 noise=20\n"
    "artefact at_ms=1000 gates=all energy_db=20 duration_ms=40\nloss at_ms=2000 duration_ms=1500\n"
    "artefact at_ms=4500 gates=1,3 energy_db=25 duration_ms=80\n"
    "embolus at_ms=5200 gate=0 energy_db=15 duration_ms=75 linked=1 lag_ms=5\n",
};

// FNV-1a, folded to 32 bits for the file.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(T v) {
    bytes(&v, sizeof v);
  }
  uint32_t folded() const { return uint32_t(h ^ (h >> 32)); }
};

// Field by field: these records have padding bytes.
void addResult(Hash& h, const TraitementResult& r) {
  h.add(r.fwdHeight), h.add(r.fwdMean), h.add(r.revHeight), h.add(r.revMean), h.add(r.sumMeans);
  h.add(r.sumHeights), h.add(r.minHeight), h.add(r.sysDist), h.add(r.endDist), h.add(r.prevSysDist);
  h.add(r.prevEndDist), h.add(r.counter), h.add(r.period), h.add(r.trigger), h.add(r.direction);
  h.add(r.flowArea), h.add(r.riseArea), h.add(r.riseTime), h.add(r.sysToFlowEnd), h.add(r.flowTime);
  h.add(r.firstBeat), h.add(r.emboliF), h.add(r.emboliR);
}

void addCalcul(Hash& h, const CalculIndice& c) {
  h.add(c.sysMean), h.add(c.sysHeight), h.add(c.edHeight), h.add(c.edMean), h.add(c.minHeight);
  h.add(c.frequency), h.add(c.period), h.add(c.riseTime), h.add(c.sumHeights), h.add(c.sumMeans);
  h.add(c.diameter), h.add(c.resolution), h.add(c.angle), h.add(c.noBeat), h.add(c.flowTime);
  h.add(c.flowArea);
}

void addIndex(Hash& h, const StructIndice& e) {
  h.add(e.id), h.add(e.value), h.add(e.valid);
}

std::string hex(uint32_t v) {
  char b[9];
  std::snprintf(b, sizeof b, "%08x", v);
  return b;
}

// One scenario: a line per column (the conditioned columns with their
// envelope, direction, peak and curve words and the result rows; the beat
// records; the indices) and a line per judged event.
void runScenario(int number, const char* text, std::vector<std::string>& lines) {
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(text, &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  sim::SignalGenerator board(sc.signal);
  const sim::CommandState cmd = board_testing::twoGateUnits();
  EmboliChain chain;
  uint8_t block[sim::kLocalBlockSize];
  ColonneSpectre raw;
  size_t eventsSeen = 0;
  for (long i = 0; i < kColumns; ++i) {
    sim::buildColumnBlock(board, cmd, chain.clock, std::nullopt, block);
    const int c = int(chain.clock % EmboliChain::kRing);
    Hash columns, beats, indices;
    for (int g = 0; g < EmboliChain::kGates; ++g) {
      ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(g), raw, uint16_t(g)));
      CalculRecord row{};
      GateProcessing& gp = chain.gates[g];
      processGateColumn(chain.env, gp, chain.settings[g], raw, chain.ring[g].data(), EmboliChain::kRing, c, &row);
      columns.bytes(chain.ring[g][size_t(c)], sizeof(ColonneSpectre));
      columns.bytes(row.w, sizeof row.w);
      addResult(beats, gp.result);
      addResult(beats, gp.resultN);
      addCalcul(beats, gp.calcul);
      addCalcul(beats, gp.calculN);
      for (int k = 0; k < gp.indices.count; ++k) {
        addIndex(indices, gp.indices.forward[k]);
        addIndex(indices, gp.indices.reverse[k]);
      }
    }
    ++chain.env.nbPointsCorrelEmbole;
    lines.push_back(std::to_string(number) + " " + std::to_string(chain.clock) + " " + hex(columns.folded()) + " " +
                    hex(beats.folded()) + " " + hex(indices.folded()));
    for (; eventsSeen < chain.judged.size(); ++eventsSeen) {
      const auto& j = chain.judged[eventsSeen];
      Hash e;
      e.bytes(&j.event, sizeof j.event);
      lines.push_back(std::to_string(number) + " event " + std::to_string(j.type) + " side " +
                      std::to_string(j.event.side) + " at " + std::to_string(j.event.openedAt) + " peak " +
                      std::to_string(j.event.peakDb) + " " + hex(e.folded()));
    }
    ++chain.clock;
  }
}

TEST(GoldenChain, EveryOutputOfTheScenariosIsAsRecorded) {
  std::vector<std::string> lines;
  for (int s = 0; s < int(std::size(kScenarios)); ++s) {
    SCOPED_TRACE(kScenarios[s]);
    runScenario(s, kScenarios[s], lines);
    if (HasFatalFailure()) return;
  }
  int events = 0;
  for (const std::string& l : lines) events += l.find(" event ") != std::string::npos;
  EXPECT_GE(events, 8) << "the scenarios must judge emboli and artefacts";

  if (const char* update = std::getenv("TCD_UPDATE_GOLDEN"); update && std::strcmp(update, "1") == 0) {
    std::ofstream out(kGoldenFile);
    for (const std::string& l : lines) out << l << '\n';
    GTEST_SKIP() << "golden file written: " << kGoldenFile;
  }
  std::ifstream in(kGoldenFile);
  ASSERT_TRUE(in) << "no golden file " << kGoldenFile;
  std::vector<std::string> golden;
  for (std::string l; std::getline(in, l);) golden.push_back(l);
  for (size_t i = 0; i < lines.size() && i < golden.size(); ++i)
    ASSERT_EQ(lines[i], golden[i]) << "first difference at line " << i + 1
                                   << " (scenario, column, columns hash, beats hash, indices hash)";
  ASSERT_EQ(lines.size(), golden.size());
}

}  // namespace
