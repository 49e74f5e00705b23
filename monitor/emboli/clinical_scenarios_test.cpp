// Board scenarios of known truth through the monitoring's live column step
// and the off-line re-detection of the recording: both find the same
// events, and those are the scenario's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/processing/testing/board_columns.h"
#include "common/processing/transfer_table.h"
#include "monitor/emboli/offline_detection_fixture.h"
#include "sim/scenario.h"

namespace {

using namespace offline_testing;

constexpr long kBefore = 400;  // detection armed this long before the recording

class ClinicalScenarios : public OfflineDetectionFixture {
 protected:
  // Records the scenario live, re-detects it off line, checks that both
  // found the same events and returns them.
  std::vector<Found> liveAndOffline(const std::string& text, long length) {
    std::vector<std::string> errors;
    const sim::Scenario sc = sim::parseScenario(text, &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    sim::SignalGenerator board(sc.signal);
    const sim::CommandState cmd = board_testing::twoGateUnits();
    auto source = [&](int g, long t, ColonneSpectre& raw) {
      ASSERT_TRUE(board_testing::boardColumn(board, cmd, t, g, raw));
    };
    StoredRecording stored;
    recordLive(source, length, stored, kBefore);
    // A recording shorter than the ring is reviewed from its ordered ring.
    for (int g = 0; g < 4 && length < kRing; ++g)
      for (long t = 0; t < length; ++t) stored.rawStore[g][size_t(kRing - length + t)] = stored.columns[g][size_t(t)];
    const std::vector<Found> live = emboliInList();
    redetect(stored);
    const std::vector<Found> offline = emboliInList();
    EXPECT_TRUE(offline == live) << "live " << live.size() << " events, off line " << offline.size();
    return offline;
  }
  // Signal time of a recording column.
  static std::string at(long column) { return std::to_string((kBefore + column) * 5); }
};

// Showers of ten emboli in a second on the first gate of a linked pair (the
// second gate sees nothing): as many emboli are counted as when the same
// bursts are judged at once, out of the two-gate mode. (The record waited
// up to 61 columns for the silent second gate and no candidate opened
// meanwhile: about a third of them were counted.)
TEST_F(ClinicalScenarios, ShowersOnOneGateOfALinkedPairAreCountedWhole) {
  std::string text = "seed 5\ngate all model=steady\n";
  constexpr int kShowers = 8;
  for (int s = 0; s < kShowers; ++s)
    for (int k = 0; k < 10; ++k) {
      const long column = 600 + s * 1000L + k * 20;
      text += "embolus at_ms=" + at(column) + " gate=" + (s % 2 ? "2" : "0") + " energy_db=" +
              std::to_string(12 + k % 3 * 3) + " duration_ms=" + std::to_string(30 + k % 3 * 15) + "\n";
    }
  auto emboli = [](const std::vector<Found>& events) {
    int n = 0;
    for (const Found& f : events) n += f.type == EVENT_EMBOLE;
    return n;
  };
  const std::vector<Found> linked = liveAndOffline(text, 8600);
  records[1].gateNumber = records[3].gateNumber = 1;
  reset();
  clearEventList();
  nb_event_stock = 0;
  const std::vector<Found> atOnce = liveAndOffline(text, 8600);
  EXPECT_EQ(emboli(linked), int(linked.size())) << "no artefact";
  EXPECT_GE(emboli(linked), emboli(atOnce) - 1);
  EXPECT_GE(emboli(atOnce), 6 * kShowers) << "of " << 10 * kShowers;
}

// The flow fades to the bottom of the display (the program's display table):
// the counter takes only the scenario's emboli and nothing once the flow is
// too weak to measure them against (it counted hundreds a minute there).
TEST_F(ClinicalScenarios, FadingFlowIsLostNotCounted) {
  for (int g = 0; g < 4; ++g) setParamAffineSpectre(tableaffine + 256 * g, 12, 20);
  constexpr long kLength = 48000;  // four minutes, 32 dB down
  std::string text = "seed 7\ngate all drift_db_per_min=-8\n";
  std::vector<long> truth;
  for (long c = 1000; c < kLength - 200; c += 1500) {
    text += "embolus at_ms=" + at(c) + " gate=" + (truth.size() % 2 ? "2" : "0") + " energy_db=15 duration_ms=50\n";
    truth.push_back(c);
  }
  const std::vector<Found> events = liveAndOffline(text, kLength);
  int falseEvents = 0;
  for (const Found& f : events) {
    bool known = false;
    for (long c : truth) known |= long(f.time) >= c - 5 && long(f.time) <= c + 15;
    falseEvents += !known;
  }
  std::printf("fading: %zu events, %d false, %zu emboli\n", events.size(), falseEvents, truth.size());
  EXPECT_LE(falseEvents, 2) << events.size() << " events for " << truth.size() << " emboli";
  EXPECT_LE(events.size(), truth.size() + 2);
  EXPECT_GE(events.size(), 6u) << "the emboli of the brighter first minute";
}

// Probe knocks seen on one side of the zero line only, on both gates of each
// linked pair at once: artefacts, not emboli (the artefact test needs both
// sides; the bursts reached both gates in the same column, faster than any
// blood). Emboli on the same pairs, a few columns apart, still count.
TEST_F(ClinicalScenarios, OneSidedKnocksOnLinkedPairsAreArtefacts) {
  std::string text = "seed 9\ngate all model=steady\n";
  for (int k = 0; k < 12; ++k) {
    const long c = 600 + 600L * k;
    text += "artefact at_ms=" + at(c) + " gates=" + (k % 2 ? "2,3" : "0,1") +
            " energy_db=15 duration_ms=40 direction=forward\n";
    text += "embolus at_ms=" + at(c + 300) + " gate=" + (k % 2 ? "2" : "0") + " energy_db=15 duration_ms=50 linked=" +
            (k % 2 ? "3" : "1") + " lag_ms=10\n";
  }
  const std::vector<Found> events = liveAndOffline(text, 8000);
  ASSERT_EQ(events.size(), 24u);
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    const long c = 600 + 600L * long(i / 2) + (i % 2 ? 300 : 0);
    EXPECT_NEAR(long(events[i].time), c, 3);
    EXPECT_EQ(events[i].side, uint32_t(i / 2 % 2));
    EXPECT_EQ(events[i].type, i % 2 ? EVENT_EMBOLE : EVENT_ARTEFACT);
  }
}

}  // namespace
