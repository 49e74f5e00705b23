// Board scenarios of known truth through the monitoring's live column step
// and the off-line re-detection of the recording: both find the same
// events, and those are the scenario's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/processing/testing/board_columns.h"
#include "common/processing/transfer_table.h"
#include "devlib/board_tables.h"
#include "monitor/emboli/offline_detection_fixture.h"
#include "sim/scenario.h"

namespace {

using namespace offline_testing;

constexpr long kBefore = 400;  // detection armed this long before the recording

class ClinicalScenarios : public OfflineDetectionFixture {
 protected:
  // Records the scenario live, re-detects it off line, checks that both
  // found the same events and returns them.
  std::vector<Found> liveAndOffline(const std::string& text, long length,
                                    const sim::CommandState& cmd = board_testing::twoGateUnits()) {
    std::vector<std::string> errors;
    const sim::Scenario sc = sim::parseScenario(text, &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    sim::SignalGenerator board(sc.signal);
    const uint16_t code = records[0].resolution;  // as the gates were programmed
    auto source = [&](int g, long t, ColonneSpectre& raw) {
      ASSERT_TRUE(board_testing::boardColumn(board, cmd, t, g, raw, code));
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
  // Every gate shown through the display table of `gain` and `threshold` %.
  static void showAt(int gain, int threshold) {
    for (int g = 0; g < 4; ++g) setParamAffineSpectre(tableaffine + 256 * g, gain, threshold);
  }
  // A new recording: the detector, the list and the queue as the program starts one.
  void again() {
    reset();
    clearEventList();
    nb_event_stock = 0;
  }
};

int emboliAmong(const std::vector<Found>& events) {
  int n = 0;
  for (const Found& f : events) n += f.type == EVENT_EMBOLE;
  return n;
}

// Showers of ten emboli in a second on a linked pair: as many emboli are
// counted as when the same bursts are judged at once, out of the two-gate
// mode. (A record waited up to 61 columns for its second gate and no
// candidate opened meanwhile: about a third of them were counted.)
TEST_F(ClinicalScenarios, ShowersOnOneGateOfALinkedPairAreCountedWhole) {
  std::string text = "seed 5\ngate all model=steady\n";
  constexpr int kShowers = 8;
  for (int s = 0; s < kShowers; ++s)
    for (int k = 0; k < 10; ++k) {
      const long column = 600 + s * 1000L + k * 20;
      text += "embolus at_ms=" + at(column) + " gate=" + (s % 2 ? "2" : "0") + " energy_db=" +
              std::to_string(12 + k % 3 * 3) + " duration_ms=" + std::to_string(30 + k % 3 * 15) + " linked=" +
              (s % 2 ? "3" : "1") + " lag_ms=10\n";
    }
  auto emboli = emboliAmong;
  const std::vector<Found> linked = liveAndOffline(text, 8600);
  records[1].gateNumber = records[3].gateNumber = 1;
  again();
  const std::vector<Found> atOnce = liveAndOffline(text, 8600);
  EXPECT_EQ(emboli(linked), int(linked.size())) << "no artefact";
  EXPECT_GE(emboli(linked), emboli(atOnce) - 1);
  EXPECT_GE(emboli(atOnce), 6 * kShowers) << "of " << 10 * kShowers;
}

// The flow fades to the bottom of the display (the program's display table):
// the counter takes only the scenario's emboli and nothing once the flow is
// too weak to measure them against (it counted hundreds a minute there).
TEST_F(ClinicalScenarios, FadingFlowIsLostNotCounted) {
  showAt(12, 20);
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

// Emboli of 8 to 16 dB over the board's own flow, which the clinician shows
// brighter or dimmer (display gain and threshold) and insonates harder
// (probe power): every one is found, and each reads the same in dB at every
// display setting. (The curve was measured after the display table, which
// saturates: past the middle of the palette emboli faded to a few dB, and a
// routine gain change stopped the count.)
TEST_F(ClinicalScenarios, EmboliReadTheSameAtAnyDisplayGainOrPower) {
  std::string text = "seed 11\n";
  constexpr int kEmboli = 16;
  for (int k = 0; k < kEmboli; ++k)
    text += "embolus at_ms=" + at(700 + 450L * k) + " gate=" + (k % 2 ? "2" : "0") + " energy_db=" +
            std::to_string(8 + k / 2 % 5 * 2) + " duration_ms=40 linked=" + (k % 2 ? "3" : "1") + " lag_ms=10\n";
  constexpr long kLength = 700 + 450L * kEmboli;
  struct Setting {
    int gain, threshold, powerMw;
  } settings[] = {
      {12, 20, 5},  // the monitoring's defaults
      {16, 20, 20}, {20, 20, 20}, {24, 20, 5}, {16, 40, 20}, {20, 10, 5}, {8, 20, 5}, {24, 30, 10},
  };
  std::vector<Found> first;
  for (const Setting& st : settings) {
    SCOPED_TRACE(testing::Message() << "display gain " << st.gain << ", threshold " << st.threshold << " %, "
                                    << st.powerMw << " mW");
    showAt(st.gain, st.threshold);
    sim::CommandState cmd = board_testing::twoGateUnits();
    for (auto& u : cmd.units) u.power = uint8_t(st.powerMw);
    again();
    const std::vector<Found> events = liveAndOffline(text, kLength, cmd);
    std::printf("display gain %d, threshold %d %%, %d mW: %d emboli of %d\n", st.gain, st.threshold, st.powerMw,
                emboliAmong(events), kEmboli);
    if (first.empty()) {
      first = events;
      EXPECT_GE(emboliAmong(events), kEmboli - 2);
      continue;
    }
    if (st.powerMw != settings[0].powerMw) {  // the board's levels change: the same emboli, within a dB or two
      EXPECT_GE(emboliAmong(events), emboliAmong(first) - 1);
      continue;
    }
    ASSERT_EQ(events.size(), first.size());
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].type, first[i].type) << i;
      EXPECT_NEAR(long(events[i].time), long(first[i].time), 1) << i;
      EXPECT_NEAR(int(events[i].peak), int(first[i].peak), 1) << i;
    }
  }
}

// Steady flows from the dimmest a clinician brings up by raising the display
// gain (board level 20 shown mid-scale, over a quiet or a loud noise floor)
// to bright ones at the monitoring's defaults, with emboli of 7 to 27 dB in
// the middle of their classes: every embolus is found, and each one whose
// peak the board can hold (below its top level) reads within 3 dB of its
// intensity, in its class. (The curve read the board's levels above a fixed
// 33: a flow below it had no curve at all, and above it the emboli read far
// larger than they were, 6 dB as 14 over a flow at 45.)
TEST_F(ClinicalScenarios, EmboliReadTheirIntensityFromTheDimmestFlowToTheBrightest) {
  struct Case {
    int level, noise, gain;  // the flow's board level and noise floor, the display gain it is shown at
  } cases[] = {{20, 6, 30}, {25, 6, 29}, {32, 6, 27}, {28, 20, 28}, {45, 6, 12}, {70, 6, 12}, {100, 6, 12}, {45, 20, 20}};
  const int intensities[] = {7, 9, 15, 21, 27};
  constexpr int kEmboli = 15;
  std::string emboli;
  for (int k = 0; k < kEmboli; ++k)
    emboli += "embolus at_ms=" + at(700 + 450L * k) + " gate=" + (k % 2 ? "2" : "0") +
              " energy_db=" + std::to_string(intensities[k % 5]) + " duration_ms=40 linked=" + (k % 2 ? "3" : "1") +
              " lag_ms=10\n";
  const ParamEmb& p = CurrentParamEmb;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flow at " << c.level << " over noise " << c.noise << ", display gain " << c.gain);
    showAt(c.gain, 20);
    again();
    const std::string text = "seed 29\ngate all model=steady level=" + std::to_string(c.level) +
                             " noise=" + std::to_string(c.noise) + "\n" + emboli;
    const std::vector<Found> events = liveAndOffline(text, 700 + 450L * kEmboli);
    ASSERT_EQ(events.size(), size_t(kEmboli));
    for (size_t i = 0; i < events.size(); ++i) {
      const int db = intensities[i % 5];
      SCOPED_TRACE(testing::Message() << db << " dB embolus");
      EXPECT_NEAR(long(events[i].time), 700 + 450L * long(i), 6);
      EXPECT_EQ(events[i].type, EVENT_EMBOLE);
      const int steadyJitter = 2;
      if ((c.level + steadyJitter) * std::pow(10.0, db / 20.0) >= 255.0) continue;  // the board clips it
      EXPECT_NEAR(int(events[i].peak), db, 3);
      EXPECT_EQ((int(events[i].peak) - p.threshold) / p.classWidth, (db - p.threshold) / p.classWidth);
    }
  }
}

// The board's own flow as the monitoring programs it (resolution code 3,
// 5 mW, board gain 7, shown at display gain 12 and 20 %), then at 20 mW and
// display gain 16, with two-gate emboli of 6 to 12 dB lasting 15 to 100 ms
// (a narrow band at 0.7 of the envelope, as the board draws them) between
// knocks on both gates of a probe and broadband artefacts: at least 95 % of
// the emboli are found and nothing else is an embolus. (The curve read the
// band's mean, which a narrow-band embolus lifts by a fraction of its
// intensity, through a fast cut that read a 15-20 ms burst at half its rise:
// 86 % were found, 76 % at 20 mW.)
TEST_F(ClinicalScenarios, ShortNarrowBandEmboliOnTheBoardsOwnFlowAreFound) {
  const int intensities[] = {6, 7, 8, 10, 12}, durations[] = {15, 20, 30, 40, 60, 100}, lags[] = {10, 15, 20};
  constexpr int kEmboli = 30;
  std::string text = "seed 31\n";
  for (int k = 0; k < kEmboli; ++k) {
    const long c = 700 + 300L * k;
    const bool left = k % 2 == 1;
    text += "embolus at_ms=" + at(c) + " gate=" + (left ? "2" : "0") + " energy_db=" + std::to_string(intensities[k % 5]) +
            " duration_ms=" + std::to_string(durations[k / 5 % 6]) + " linked=" + (left ? "3" : "1") +
            " lag_ms=" + std::to_string(lags[k % 3]) + "\n";
    if (k % 3 == 0)
      text += "artefact at_ms=" + at(c + 150) + " gates=" + (left ? "2,3" : "0,1") +
              " energy_db=15 duration_ms=40 direction=forward\n";
    else if (k % 3 == 1)
      text += "artefact at_ms=" + at(c + 150) + " gates=all energy_db=20 duration_ms=40\n";
  }
  struct Setting {
    int powerMw, displayGain;
  } settings[] = {{5, 12}, {20, 16}};
  for (int g = 0; g < 4; ++g) records[g].resolution = 3;
  for (const Setting& st : settings) {
    SCOPED_TRACE(testing::Message() << st.powerMw << " mW, display gain " << st.displayGain);
    sim::CommandState cmd = board_testing::twoGateUnits();
    cmd.prf = uint8_t(tab_PRF[3]);
    for (auto& u : cmd.units) u.power = uint8_t(st.powerMw);
    showAt(st.displayGain, 20);
    again();
    const std::vector<Found> events = liveAndOffline(text, 700 + 300L * kEmboli, cmd);
    int found = 0;
    for (const Found& f : events) {
      const long k = (long(f.time) - 700 + 100) / 300, offset = long(f.time) - 700 - 300 * k;
      SCOPED_TRACE(testing::Message() << "event at " << f.time);
      ASSERT_GE(k, 0);
      if (offset < 100) {  // an embolus
        EXPECT_NEAR(offset, 0, 6);
        EXPECT_EQ(f.side, uint32_t(k % 2));
        found += f.type == EVENT_EMBOLE;
      } else {  // a knock or an artefact
        EXPECT_NEAR(offset, 150, 6);
        EXPECT_EQ(f.type, EVENT_ARTEFACT);
      }
    }
    std::printf("%d mW, display gain %d: %d emboli of %d\n", st.powerMw, st.displayGain, found, kEmboli);
    EXPECT_GE(found * 100, kEmboli * 95);
  }
}

// Linked pairs in the two-gate mode, the burst reaching the second gate
// 60 to 250 ms after the first: artefacts (the first gate's judgement
// stopped waiting a few columns on and took it alone). Bursts 5 to 10 ms
// apart, within the blood's transit (some 10 ms across the 0.9 cm at this
// flow's velocity), count, and so do bursts the second gate never shows,
// alone or in showers, also when a paired one follows within the time a
// second gate is watched: they stand on their other tests (every one was
// stored as an artefact).
TEST_F(ClinicalScenarios, LateSecondGateBurstsAreArtefactsUnpairedOnesCount) {
  const int lags[] = {10, 60, 5, 80, 10, 100, 125, 5, 150, 200, -1, 250, 10, -1, -2, -3};
  std::string text = "seed 13\n";
  auto burst = [&](long column, bool left, int lag) {
    text += "embolus at_ms=" + at(column) + " gate=" + (left ? "2" : "0") + " energy_db=12 duration_ms=40";
    if (lag >= 0) text += std::string(" linked=") + (left ? "3" : "1") + " lag_ms=" + std::to_string(lag);
    text += "\n";
  };
  std::vector<std::pair<long, int>> truth;  // column, lag (-1 none)
  for (size_t k = 0; k < std::size(lags); ++k) {
    const long column = 700 + 600L * long(k);
    const bool left = k % 2 == 1;
    if (lags[k] == -2) {  // an unpaired shower, five a second
      for (int i = 0; i < 5; ++i) burst(column + 40L * i, left, -1), truth.push_back({column + 40L * i, -1});
    } else if (lags[k] == -3) {  // unpaired, then a paired one 200 ms on
      burst(column, left, -1), truth.push_back({column, -1});
      burst(column + 40, left, 10), truth.push_back({column + 40, 10});
    } else {
      burst(column, left, lags[k]), truth.push_back({column, lags[k]});
    }
  }
  showAt(12, 20);
  const std::vector<Found> events = liveAndOffline(text, 700 + 600L * long(std::size(lags)));
  ASSERT_EQ(events.size(), truth.size());
  int inTime = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const auto [column, lag] = truth[i];
    SCOPED_TRACE(testing::Message() << "burst at " << column << ", lag " << lag << " ms");
    EXPECT_NEAR(long(events[i].time), column, 6);
    EXPECT_EQ(events[i].side, uint32_t((column - 700) / 600 % 2));
    const bool embolus = lag <= 10;
    EXPECT_EQ(events[i].type, embolus ? EVENT_EMBOLE : EVENT_ARTEFACT);
    inTime += embolus;
  }
  EXPECT_EQ(emboliAmong(events), inTime);
}

// Showers of ten emboli of 10 dB at 5, 10 and 20 a second on a steady flow,
// and emboli in the half second after a strong knock: every embolus counts
// and reads as the first of its shower (the background and
// the slow reference took in the shower's energy, and the knock's: from the
// sixth embolus on the peaks fell from 10 to 6 dB).
TEST_F(ClinicalScenarios, ShowersAndEmboliAfterAKnockReadAsTheFirst) {
  struct Case {
    int spacingMs;
    bool knock;   // a knock before the emboli instead of a shower
    int percent;  // of the emboli counted at least: 30 ms bursts 50 ms apart merge now and then
  } cases[] = {{200, false, 100}, {100, false, 100}, {50, false, 90}, {150, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "every " << c.spacingMs << " ms" << (c.knock ? " after knocks" : ""));
    std::string text = "seed 17\ngate all model=steady\n";
    constexpr int kGroups = 6, kEach = 10;
    int emboli = 0;
    for (int s = 0; s < kGroups; ++s) {
      const long start = 700 + 1200L * s;
      const std::string gate = s % 2 ? "2" : "0", linked = s % 2 ? "3" : "1";
      if (c.knock) {
        text += "artefact at_ms=" + at(start) + " gates=all energy_db=30 duration_ms=40\n";
        for (int k = 1; k <= 3; ++k, ++emboli)
          text += "embolus at_ms=" + at(start + k * c.spacingMs / 5) + " gate=" + gate +
                  " energy_db=10 duration_ms=30 linked=" + linked + " lag_ms=10\n";
      } else {
        for (int k = 0; k < kEach; ++k, ++emboli)
          text += "embolus at_ms=" + at(start + k * c.spacingMs / 5) + " gate=" + gate +
                  " energy_db=10 duration_ms=30 linked=" + linked + " lag_ms=10\n";
      }
    }
    again();
    const std::vector<Found> events = liveAndOffline(text, 700 + 1200L * kGroups);
    std::vector<int> peaks;
    for (const Found& f : events)
      if (f.type == EVENT_EMBOLE) peaks.push_back(int(f.peak));
    std::printf("every %d ms%s: %d emboli of %d\n", c.spacingMs, c.knock ? " after knocks" : "", emboliAmong(events), emboli);
    EXPECT_GE(emboliAmong(events) * 100, emboli * c.percent);
    EXPECT_LE(emboliAmong(events), emboli);
    for (size_t i = 0; i < peaks.size(); ++i) EXPECT_GE(peaks[i], peaks[0] - 1) << i;
  }
}

// Linked gates that differ in gain: the second gates' display gain raised 8
// or 10 steps, or their flow 2 dB brighter or dimmer on the board, or 12 dB
// dimmer and shown at a raised display gain. The brighter gate crossed the
// threshold earlier in its burst, in the same column as the first gate,
// which the same-column rule took for a knock (and a dimmer one, read
// against its first gate's flow, saw no embolus; one below the curve's
// fixed floor saw nothing, not even the knocks): the emboli are judged as
// on balanced gates, and knocks on both gates still are knocks.
TEST_F(ClinicalScenarios, LinkedGatesOfDifferentGainKeepTheirEmboli) {
  struct Case {
    const char* flow;
    int secondGain;  // display gain of the second gates
  } cases[] = {{"", 12},  // balanced: the reference
               {"", 20},
               {"", 22},
               {"gate 1 gain=1.26\ngate 3 gain=1.26\n", 12},
               {"gate 1 gain=0.79\ngate 3 gain=0.79\n", 12},
               {"gate 1 gain=0.25\ngate 3 gain=0.25\n", 26}};
  constexpr int kEmboli = 10;
  std::vector<Found> balanced;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flow << "second gates' display gain " << c.secondGain);
    std::string text = std::string("seed 19\n") + c.flow;
    for (int k = 0; k < kEmboli; ++k) {
      const long start = 700 + 600L * k;
      const bool left = k % 2 == 1;
      text += "embolus at_ms=" + at(start) + " gate=" + (left ? "2" : "0") + " energy_db=" + std::to_string(6 + k % 3) +
              " duration_ms=40 linked=" + (left ? "3" : "1") + " lag_ms=10\n";
      text += "artefact at_ms=" + at(start + 300) + " gates=" + (left ? "2,3" : "0,1") +
              " energy_db=15 duration_ms=40 direction=forward\n";
    }
    showAt(12, 20);
    for (int g : {1, 3}) setParamAffineSpectre(tableaffine + 256 * g, c.secondGain, 20);
    again();
    const std::vector<Found> events = liveAndOffline(text, 700 + 600L * kEmboli);
    ASSERT_EQ(events.size(), size_t(2 * kEmboli));
    if (balanced.empty()) {
      balanced = events;
      EXPECT_GE(emboliAmong(events), kEmboli - 2);
    }
    for (size_t i = 0; i < events.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(long(events[i].time), 700 + 600L * long(i / 2) + (i % 2 ? 300 : 0), 6);
      EXPECT_EQ(events[i].type, i % 2 ? EVENT_ARTEFACT : balanced[i].type);
    }
  }
}

// The demonstration's flow (the board's own) with emboli of 8 to 26 dB: the
// stronger the embolus, the higher its class by the threshold and class
// width, and the histogram counts them by the same rule. Where the board has
// room above its flow for them (its gain 6 steps down, the display gain
// raised to show the flow), the 20 dB ones are not in the first class (the
// display mapping squeezed every peak to 8-11 dB, class 0). At the
// monitoring's defaults the flow stands some 11 dB below the board's top
// level: every embolus of 12 dB or more is clipped there and reads about 11,
// the weaker ones still read below the stronger.
TEST_F(ClinicalScenarios, EmboliClassFollowsTheirIntensity) {
  const int energies[] = {8, 14, 20, 26};
  std::string text = "seed 23\n";
  constexpr int kEach = 4;
  for (int k = 0; k < kEach * int(std::size(energies)); ++k)
    text += "embolus at_ms=" + at(700 + 500L * k) + " gate=0 energy_db=" + std::to_string(energies[k % 4]) +
            " duration_ms=40 linked=1 lag_ms=10\n";
  struct Case {
    int boardGain, displayGain;
    bool room;  // the board holds a 20 dB embolus above the flow
  } cases[] = {{7, 12, false}, {1, 28, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "board gain " << c.boardGain << ", display gain " << c.displayGain);
    sim::CommandState cmd = board_testing::twoGateUnits();
    for (auto& ch : cmd.channels) ch.gain = uint8_t(c.boardGain);
    showAt(c.displayGain, 20);
    again();
    const std::vector<Found> events = liveAndOffline(text, 700 + 500L * kEach * long(std::size(energies)), cmd);
    const ParamEmb& p = CurrentParamEmb;
    std::vector<int> lowest(std::size(energies), 99), highest(std::size(energies), -1);
    for (const Found& f : events) {
      if (f.type != EVENT_EMBOLE) continue;
      const size_t e = size_t((long(f.time) - 700 + 250) / 500 % 4);
      const int klass = std::min((int(f.peak) - p.threshold) / p.classWidth, kEmboleClasses - 1);
      lowest[e] = std::min(lowest[e], klass);
      highest[e] = std::max(highest[e], klass);
    }
    for (size_t e = 0; e < std::size(energies); ++e) {
      SCOPED_TRACE(energies[e]);
      ASSERT_GE(highest[e], 0) << "none found";
      if (e > 0) EXPECT_GE(lowest[e], highest[e - 1]);
    }
    int counted = 0;
    for (int k = 0; k < kEmboleClasses; ++k) counted += monitorEmboli.counts.tab_nb_embole_R[k];
    EXPECT_EQ(counted, emboliAmong(events));
    if (!c.room) continue;
    EXPECT_GE(lowest[2], 1) << "20 dB emboli in the first class";
    EXPECT_GT(lowest[3], highest[0]);
    // The histogram counts them by the same rule.
    int above = 0;
    for (int k = 1; k < kEmboleClasses; ++k) above += monitorEmboli.counts.tab_nb_embole_R[k];
    EXPECT_GE(above, 2 * kEach);
  }
}

}  // namespace
