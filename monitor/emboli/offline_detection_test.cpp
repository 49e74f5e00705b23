// The same simulated recording through the live path (interrupt-thread
// processing, stock-event queue, event list) and through the off-line
// re-detection over its stored half-ring files: the same events, and the
// detection scored against the simulator's truth.
#include "monitor/emboli/offline_detection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "common/archive/archive_file.h"
#include "common/display/transfer_tables.h"
#include "common/processing/gate_binding.h"
#include "common/processing/testing/board_columns.h"
#include "common/processing/testing/emboli_generator.h"
#include "common/processing/traitement_spectre.h"
#include "common/records/event_detail_pool.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/intake_state.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/pane_layout.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "monitor/emboli/offline_detection_fixture.h"
#include "sim/scenario.h"

namespace {

using namespace offline_testing;

class OfflineDetection : public OfflineDetectionFixture {};

TEST_F(OfflineDetection, FindsTheSameEmboliAsTheLiveRunAndScoresAgainstTheTruth) {
  constexpr long kLength = 30000;  // two pairs of half-ring files, then the last ring
  constexpr long kQuiet = 600;
  EmboliSignal signal{EmboliFlow{}};
  const std::vector<EmboliTruth> truth = EmboliSignal::schedule(kLength, kQuiet, 150, 5, 2, 11);
  for (const EmboliTruth& e : truth) signal.add(e);
  StoredRecording stored;
  recordLive(sourceOf(signal), kLength, stored);
  const std::vector<Found> live = emboliInList();
  ASSERT_FALSE(live.empty());

  // The archive is reviewed: its list is what the recording kept, and a new
  // detection is a redo.
  val_time_current = 1234;
  redetect(stored);
  const std::vector<Found> offline = emboliInList();
  EXPECT_EQ(stored.loads, 3);  // pairs 0 and 2, then the ordered ring
  EXPECT_EQ(val_time_current, 1234);
  EXPECT_EQ(flag_embole, 0);
  ASSERT_EQ(offline.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(offline[i], live[i]) << "event " << i;

  // Score the detection against the truth.
  int emboli = 0, found = 0, artefacts = 0, artefactsCounted = 0, falsePositives = 0;
  std::vector<bool> used(offline.size(), false);
  for (const EmboliTruth& e : truth) {
    const uint32_t side = (e.gates & 0x0C) && !(e.gates & 0x03) ? 1 : 0;
    bool hit = false;
    for (size_t i = 0; i < offline.size(); ++i) {
      const Found& f = offline[i];
      if (long(f.time) < e.start - 5 || long(f.time) > e.start + e.duration + 5) continue;
      used[i] = true;
      if (e.kind == EmboliTruth::Embolus && f.type == EVENT_EMBOLE && f.side == side) hit = true;
      if (e.kind == EmboliTruth::Artefact && f.type == EVENT_EMBOLE) ++artefactsCounted;
    }
    if (e.kind == EmboliTruth::Embolus) {
      ++emboli;
      found += hit;
    } else {
      ++artefacts;
    }
  }
  for (size_t i = 0; i < offline.size(); ++i)
    if (!used[i] && offline[i].type == EVENT_EMBOLE) ++falsePositives;  // from the first column
  std::printf("\nemboli %d, detected %d (sensitivity %.3f); artefacts %d, counted as emboli %d; false positives %d\n",
              emboli, found, emboli ? double(found) / emboli : 0.0, artefacts, artefactsCounted, falsePositives);
  EXPECT_GT(emboli, 100);
  EXPECT_GE(found * 100, emboli * 95);
  EXPECT_EQ(artefactsCounted, 0);
  EXPECT_EQ(falsePositives, 0);
  int counted = 0;
  for (const Found& f : offline) counted += f.type == EVENT_EMBOLE;
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, counted);

  // A second run is a redo too: no embolus twice.
  redetect(stored);
  EXPECT_EQ(emboliInList(), offline);

  // No and Cancel keep the results; OK redoes them.
  const int kept = nb_event;
  monitorEmboli.counts.nb_tot_embole = -1;  // a redo would recount
  for (const char* refused : {"2", "3"}) {
    redetect(stored, refused);
    EXPECT_EQ(nb_event, kept) << refused;
    EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, -1) << refused;
  }
  redetect(stored, "1");
  EXPECT_EQ(emboliInList(), offline);
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, counted);
}

// The simulated board's recording, detected live with detection armed 2 s
// before the recording starts, and again off line from the recording's first
// column: the same events, from the start on, and only the scenario's
// emboli and artefacts (no event from the off-line run's warm-up, none when
// the flow returns after a probe slip).
TEST_F(OfflineDetection, LiveArmedEarlierAndOfflineAgreeFromTheStart) {
  constexpr long kBefore = 400;
  constexpr long kLength = 13000;
  auto at = [](long recordingColumn) { return std::to_string((kBefore + recordingColumn) * 5); };
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(
      "seed 21\ngate all model=steady\n"
      "embolus at_ms=" + at(300) + " gate=0 energy_db=15 duration_ms=60 linked=1 lag_ms=10\n"
      "embolus at_ms=" + at(2000) + " gate=2 energy_db=20 duration_ms=40 linked=3 lag_ms=10\n"
      "artefact at_ms=" + at(3500) + " gates=all energy_db=15 duration_ms=40\n"
      "loss at_ms=" + at(5000) + " gates=all duration_ms=1800\n"
      "embolus at_ms=" + at(7000) + " gate=0 energy_db=12 duration_ms=75 linked=1 lag_ms=5\n"
      "embolus at_ms=" + at(12500) + " gate=2 energy_db=15 duration_ms=50 linked=3 lag_ms=10\n",
      &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  sim::SignalGenerator board(sc.signal);
  const sim::CommandState cmd = board_testing::twoGateUnits();
  auto boardSource = [&](int g, long t, ColonneSpectre& raw) {
    ASSERT_TRUE(board_testing::boardColumn(board, cmd, t, g, raw));
  };
  StoredRecording stored;
  recordLive(boardSource, kLength, stored, kBefore);
  const std::vector<Found> live = emboliInList();
  redetect(stored);
  const std::vector<Found> offline = emboliInList();

  const struct {
    uint32_t type, time, side;
  } expected[] = {{EVENT_EMBOLE, 300, 0},
                  {EVENT_EMBOLE, 2000, 1},
                  {EVENT_ARTEFACT, 3500, 0},
                  {EVENT_ARTEFACT, 3500, 1},
                  {EVENT_EMBOLE, 7000, 0},
                  {EVENT_EMBOLE, 12500, 1}};
  for (const std::vector<Found>* run : {&live, &offline}) {
    SCOPED_TRACE(run == &live ? "live" : "off line");
    ASSERT_EQ(run->size(), std::size(expected));
    for (size_t i = 0; i < run->size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*run)[i].type, expected[i].type);
      EXPECT_EQ((*run)[i].side, expected[i].side);
      EXPECT_NEAR(long((*run)[i].time), long(expected[i].time), 3);
    }
  }
  ASSERT_EQ(offline.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(offline[i], live[i]) << "event " << i;
}

// A recording made with detection off keeps emboli mode 0 in its gates: the
// run still detects on every gate, as on the same signal recorded with
// detection on (the first unit's gates included).
TEST_F(OfflineDetection, RecordingMadeWithDetectionOffIsDetectedOnEveryGate) {
  constexpr long kLength = 13000;
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(
      "seed 21\ngate all model=steady\n"
      "embolus at_ms=3000 gate=0 energy_db=15 duration_ms=60 linked=1 lag_ms=10\n"
      "embolus at_ms=12000 gate=2 energy_db=20 duration_ms=40 linked=3 lag_ms=10\n"
      "embolus at_ms=35000 gate=0 energy_db=12 duration_ms=75 linked=1 lag_ms=5\n"
      "embolus at_ms=62000 gate=2 energy_db=15 duration_ms=50 linked=3 lag_ms=10\n",
      &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  sim::SignalGenerator board(sc.signal);
  const sim::CommandState cmd = board_testing::twoGateUnits();
  StoredRecording stored;
  recordLive([&](int g, long t, ColonneSpectre& raw) { ASSERT_TRUE(board_testing::boardColumn(board, cmd, t, g, raw)); },
             kLength, stored);
  const std::vector<Found> live = emboliInList();
  ASSERT_EQ(live.size(), 4u);
  // The archive of the recording made without detection: no event, mode 0.
  clearEventList();
  resetEmboleData();
  for (DoppGate& d : records) d.modeEmbole = 0;
  redetect(stored);
  EXPECT_EQ(emboliInList(), live);
  EXPECT_EQ(monitorEmboli.counts.nb_embole_R, 2);
  EXPECT_EQ(monitorEmboli.counts.nb_embole_L, 2);
}

// A recording of 5000 columns (not wrapped: read from num_last_colonne, no
// file loaded) with an embolus on gate 0 and its linked second gate at each
// of `starts`; its ordered ring as the archive review left it.
void recordShort(StoredRecording& stored, const std::vector<long>& starts) {
  constexpr long kLength = 5000;
  EmboliSignal signal{EmboliFlow{}};
  for (long start : starts) {
    EmboliTruth e;
    e.start = start;
    e.duration = 15;
    e.db = 15;
    e.gates = 0x03;
    e.lag = 2;
    signal.add(e);
  }
  for (long t = 0; t < kLength; ++t) {
    for (int g = 0; g < 4; ++g) {
      ColonneSpectre c;
      signal.column(g, c);
      stored.columns[g].push_back(c);
      stored.rawStore[g][size_t(kRing - kLength + t)] = c;
    }
    signal.advance();
  }
}

TEST_F(OfflineDetection, ShortRecordingKeepsItsMarkersAndAppendsAfterThem) {
  constexpr long kStart = 2000;
  StoredRecording stored;
  recordShort(stored, {kStart});
  // The archive holds one marker, made without detection.
  tab_event[0] = createNewEvent();
  *tab_event[0] = {EVENT_MARKER, 50, 0, allocEventDetail()};
  nb_event = 1;
  nb_event_stock = 0;  // reading an archive does not restore it
  redetect(stored);
  EXPECT_EQ(stored.loads, 0);
  ASSERT_GE(nb_event, 2);
  EXPECT_EQ(tab_event[0]->type, EVENT_MARKER);  // kept
  bool found = false;
  for (const Found& f : emboliInList()) found |= f.type == EVENT_EMBOLE && long(f.time) >= kStart - 5 && long(f.time) <= kStart + 20;
  EXPECT_TRUE(found);
}

// A stored recording whose new windows are written, or not (a full disk).
struct WindowsWritten : StoredRecording {
  bool written = true;
  std::vector<int> kept;  // what the run asked for
  bool storeEventWindows(const std::vector<int>& k) override {
    kept = k;
    return written;
  }
};

// A redone detection replaces only what detection found: the operator's
// markers (with their labels) and the index alarms go back to their times
// among the events found, every event numbered by its place, and each kept
// event's stored window is asked for under its new number. When the new
// windows cannot be written, the list, its counts and the detection flag
// are those before the run, and an alert says so.
TEST_F(OfflineDetection, MarkersAndAlarmsKeepTheirTimesAmongTheEventsFoundOrTheListStaysWhole) {
  WindowsWritten stored;
  recordShort(stored, {1000, 2500, 4000});
  // The archive's list: markers, an index alarm and an embolus of the
  // detection made while recording.
  struct Kept {
    uint32_t type;
    int32_t time;
    const char* label;
  };
  const Kept list[] = {{EVENT_MARKER, 50, "Clamp"},        {EVENT_EMBOLE, 1000, nullptr},
                       {EVENT_MARKER, 1800, "Release artery"}, {EVENT_ALARM, 3000, nullptr},
                       {EVENT_MARKER, 4900, "Inject CO2"}};
  auto makeList = [&] {
    clearEventList();
    for (const Kept& k : list) {
      EventRecord* e = createNewEvent();
      *e = {k.type, k.time, uint32_t(nb_event), allocEventDetail()};
      if (k.label) std::strcpy(eventDetail(*e)->marker.label, k.label);
      if (k.type == EVENT_EMBOLE) eventDetail(*e)->embole.embolus = 1;
      tab_event[nb_event++] = e;
    }
    flag_embole = 1;
    monitorEmboli.counts.nb_tot_embole = 1;
  };

  makeList();
  redetect(stored);
  ASSERT_EQ(size_t(nb_event), stored.kept.size());
  std::vector<std::string> kinds;
  int found = 0;
  for (int k = 0; k < nb_event; ++k) {
    const EventRecord& e = *tab_event[k];
    EXPECT_EQ(e.number, uint32_t(k));
    if (k > 0) EXPECT_GE(e.time, tab_event[k - 1]->time) << k;
    if (e.type <= EVENT_EMBOLE) {
      ++found;
      EXPECT_EQ(stored.kept[size_t(k)], -1) << k;
      kinds.push_back("E");
    } else {
      // Kept: its number in the archive's list, for its stored window.
      const int was = stored.kept[size_t(k)];
      ASSERT_TRUE(was == 0 || was == 2 || was == 3 || was == 4) << k << " " << was;
      EXPECT_EQ(e.type, list[was].type);
      EXPECT_EQ(e.time, list[was].time);
      if (list[was].label) EXPECT_STREQ(eventDetail(e)->marker.label, list[was].label);
      kinds.push_back(e.type == EVENT_MARKER ? eventDetail(e)->marker.label : "Alarm");
    }
  }
  EXPECT_EQ(found, 3);
  EXPECT_EQ(kinds, (std::vector<std::string>{"Clamp", "E", "Release artery", "E", "Alarm", "E", "Inject CO2"}));

  makeList();
  const std::vector<ArchiveEvent> before = gatherArchiveEvents();
  stored.written = false;
  const uint64_t alerts = td::dialogs();
  td::answer("1");  // the alert that the windows could not be written
  redetect(stored);
  EXPECT_EQ(td::dialogs(), alerts + 2);
  const std::vector<ArchiveEvent> after = gatherArchiveEvents();
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(after[k].type, before[k].type) << k;
    EXPECT_EQ(after[k].time, before[k].time) << k;
    EXPECT_EQ(after[k].number, before[k].number) << k;
    EXPECT_EQ(std::memcmp(after[k].detail, before[k].detail, sizeof before[k].detail), 0) << k;
  }
  EXPECT_EQ(monitorEmboli.counts.nb_tot_embole, 1);
  EXPECT_EQ(flag_embole, 1);
}

// The gates on four threads against the one-thread run, over a board
// recording of two pairs of half-ring files and the last ring, with emboli on
// linked gates, late second-gate bursts (artefacts), knocks and a slip: the
// same archive file (events with their details, counts), the same processed
// columns and the same detector state left behind.
TEST_F(OfflineDetection, FourThreadsGiveTheOneThreadRunByteForByte) {
  constexpr long kLength = 26000;
  std::string text = "seed 31\ngate all model=steady\ngate 0 model=beats period=110 vs=90 vd=30\n"
                     "loss at_ms=60000 gates=2,3 duration_ms=800\n";
  for (int k = 0; k < 24; ++k) {
    const long ms = 3000 + 5000L * k;
    const int first = k % 2 ? 2 : 0;
    text += "embolus at_ms=" + std::to_string(ms) + " gate=" + std::to_string(first) +
            " energy_db=" + std::to_string(12 + k % 5 * 2) + " duration_ms=" + std::to_string(30 + k % 4 * 15) +
            " linked=" + std::to_string(first + 1) + " lag_ms=" + std::to_string(k % 3 == 2 ? 80 : k % 3 * 5) + "\n";
    if (k % 4 == 3) text += "artefact at_ms=" + std::to_string(ms + 2500) + " gates=all energy_db=15 duration_ms=40\n";
  }
  std::vector<std::string> errors;
  const sim::Scenario sc = sim::parseScenario(text, &errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  sim::SignalGenerator board(sc.signal);
  const sim::CommandState cmd = board_testing::twoGateUnits();
  StoredRecording stored;
  uint8_t block[sim::kLocalBlockSize];
  for (long t = 0; t < kLength; ++t) {
    sim::buildColumnBlock(board, cmd, t, std::nullopt, block);
    for (int g = 0; g < 4; ++g) {
      ColonneSpectre raw;
      ASSERT_TRUE(board_testing::spectrumOf(block, board_testing::spectrumTag(g), raw));
      stored.columns[g].push_back(raw);
    }
  }

  struct Outcome {
    std::vector<uint8_t> archive, processed, curve;
    int entered = 0, events = 0;
  };
  auto detect = [&](int threads) {
    clearEventList();
    resetEmboleData();
    for (GateProcessing& g : gateProcessing) initGateProcessing(g, 4);
    flag_embole = 2;
    val_time_current = 0;
    nb_emb_offline = 0;
    nb_event_stock = 0;
    launchOfflineEmboliDetection(stored, threads);
    flag_embole = 0;
    Outcome o;
    o.entered = nb_emb_offline;
    o.events = nb_event;
    FILE* file = std::tmpfile();
    EXPECT_EQ(writeArchiveFile(file, gatherArchive(ARCHIVE_TYPE_MONITORING, "offline"), nullptr), 0);
    o.archive.resize(size_t(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(o.archive.data(), 1, o.archive.size(), file), o.archive.size());
    std::fclose(file);
    for (int g = 0; g < 4; ++g) {
      const auto* p = reinterpret_cast<const uint8_t*>(stored.procStore[g].data());
      o.processed.insert(o.processed.end(), p, p + sizeof(ColonneSpectre) * kRing);
    }
    const auto* d = reinterpret_cast<const uint8_t*>(&monitorEmboli.CbEmbF);
    o.curve.assign(d, d + sizeof monitorEmboli.CbEmbF + sizeof monitorEmboli.CbEmbR);
    const auto* q = reinterpret_cast<const uint8_t*>(&monitorEmboli.counts);
    o.curve.insert(o.curve.end(), q, q + sizeof monitorEmboli.counts);
    return o;
  };
  const Outcome one = detect(1);
  const Outcome four = detect(4);
  EXPECT_GE(monitorEmboli.counts.nb_embole_R, 4);
  EXPECT_GE(monitorEmboli.counts.nb_embole_L, 4);
  EXPECT_GT(one.events, monitorEmboli.counts.nb_tot_embole);  // artefacts too
  EXPECT_EQ(four.events, one.events);
  EXPECT_EQ(four.entered, one.entered);
  EXPECT_TRUE(four.archive == one.archive) << "archive files differ";
  EXPECT_TRUE(four.processed == one.processed) << "processed columns differ";
  EXPECT_TRUE(four.curve == one.curve) << "curve filters or counts differ";
}

}  // namespace
