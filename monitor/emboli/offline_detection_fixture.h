// The monitoring's live column step (interrupt-thread processing, stock
// events, event list) and the off-line re-detection over the recording it
// stored, for tests that run one recording through both.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/display/transfer_tables.h"
#include "common/emboli/param_emb.h"
#include "common/processing/gate_binding.h"
#include "common/processing/testing/emboli_generator.h"
#include "common/processing/traitement_spectre.h"
#include "common/records/event_detail_pool.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/pane_layout.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/emboli/offline_detection.h"
#include "monitor/emboli/testing/offline_rings.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/intake_state.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/tests/saved_globals.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace offline_testing {

// A recording kept in memory as its half-ring files would hold it: raw columns per gate.
struct StoredRecording : OfflineRings {
  std::vector<ColonneSpectre> columns[4];  // every recorded column
  int loads = 0;

  long length() const { return long(columns[0].size()); }
  OfflineRecording recording() const override {
    const long n = length();
    return {int(n / 6000), n, n >= kRing ? 0 : int(kRing - n)};
  }
  bool loadPair(int b) override {
    ++loads;
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < kRing; ++i) rawStore[g][i] = columns[g][size_t(6000L * b + i)];
    return true;
  }
  bool loadOrderedRing() override {
    ++loads;
    const long first = length() - kRing;
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < kRing; ++i) rawStore[g][i] = columns[g][size_t(first + i)];
    return true;
  }
};

struct Found {
  uint32_t type, time, peak, side;
  int32_t n;
  bool operator==(const Found&) const = default;
};

inline std::vector<Found> emboliInList() {
  std::vector<Found> out;
  for (int k = 0; k < nb_event; ++k) {
    const EventRecord* e = tab_event[k];
    if (!e || e->type > EVENT_EMBOLE) continue;
    const EmboleEvent& d = eventDetail(*e)->embole;
    out.push_back({e->type, d.openedAt, d.peakDb, d.side, d.columnsFollowed});
  }
  return out;
}

class OfflineDetectionFixture : public ::testing::Test {
 protected:
  DoppGate records[4]{};
  DoppGate* saved[4];
  monitor_test::SavedGlobals globals_;

  void SetUp() override {
    // The redo question is an alert: answered by the driver.
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    td::dropAnswers();  // an answer an earlier test queued is not this test's
    globals_.keep(tableaffine, raw_w, flag_embole, val_time_current, CurrentParamSpectre);
    // What the detection reads of the processing, as the program starts: an earlier
    // test's acquisition (with the analog-input module, say) leaves it otherwise.
    globals_.set(CurrentParamEmb, kDefaultParamEmb);
    globals_.keep(monitorProcessing);
    ProcessingEnv& env = monitorProcessing;
    env.resolMonitOK = true;
    env.fftStarted = false;
    env.recording = false;
    env.flagEmbole = 0;
    env.moduleQ7 = false;
    env.trendFlag = false;
    env.recordFullSpectre = true;
    env.eventFlag = false;
    env.emboli = &monitorEmboli;
    env.deferredEmboli = nullptr;
    for (int g = 0; g < 4; ++g) {
      saved[g] = pCurrentDopp[g];
      DoppGate& d = records[g];
      d.probeType = g % 2 == 0 ? 6 : 7;
      d.gateNumber = uint8_t(g % 2 + 1);
      d.linkable = 1;
      d.depthGated = 1;
      d.baseline = 64;
      d.freqCode = 2;
      d.frequency = 2.0f;
      d.coefPtMM = 1.5f;  // 2 MHz: 0.9 cm between the gates, 3 columns at the flow's 48 cm/s
      d.gap = 6;
      d.resolution = 5;
      d.courbe = 1;
      d.modeEmbole = 1;
      pCurrentDopp[g] = &d;
      for (int i = 0; i < 256; ++i) tableaffine[256 * g + i] = uint8_t(i);
    }
    raw_w = 800;
    reset();
  }
  void TearDown() override {
    reset();
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved[g];
    globals_.restore();
  }
  // A run on the reviewed archive; a redo is confirmed with `answer`.
  void redetect(OfflineColumnSource& stored, const char* answer = "1") {
    if (flag_embole == 1 || eventListHoldsEmboli()) td::answer(answer);
    runOfflineEmboliDetection(stored);
  }
  void reset() {
    initParamTrend();
    flag_embole = 0;
    val_time_current = 0;
    initEmboliDetector(monitorEmboli);
    monitorEmboli.valTimeCurrent = &val_time_current;
    monitorEmboli.sink = queueEmboleEvent;
    for (GateProcessing& g : gateProcessing) initGateProcessing(g, 4);
  }

  // The raw column of gate g at column t of the signal.
  using ColumnSource = std::function<void(int g, long t, ColonneSpectre& raw)>;

  static ColumnSource sourceOf(EmboliSignal& signal) {
    return [&signal](int g, long t, ColonneSpectre& raw) {
      while (signal.current() < t) signal.advance();
      signal.column(g, raw);
    };
  }

  // The live recording: what the interrupt thread does per column, and the
  // GUI thread's answer to each ready event (pulse -6). With `armedBefore`,
  // acquisition with detection on runs that many columns before the
  // recording starts.
  void recordLive(const ColumnSource& source, long length, StoredRecording& stored, long armedBefore = 0) {
    ProcessingEnv& env = monitorProcessing;
    flag_embole = 1;
    env.flagEmbole = 1;
    env.fftStarted = true;
    env.recording = true;
    env.nbPointsCorrelEmbole = 0;
    updateEmboliRouting(env, pCurrentDopp);
    std::vector<ColonneSpectre> rawRing[4], procRing[4];
    std::vector<ColonneSpectre*> ring[4];
    GateSettings settings[4];
    for (int g = 0; g < 4; ++g) {
      rawRing[g].resize(kRing);
      procRing[g].resize(kRing);
      for (int i = 0; i < kRing; ++i) ring[g].push_back(&procRing[g][i]);
      settings[g] = gateSettingsOf(records[g], g, tableaffine + 256 * g);
      stored.columns[g].reserve(size_t(length));
    }
    env.recording = false;
    for (long t = 0; t < armedBefore + length; ++t) {
      const bool recording = t >= armedBefore;
      if (t == armedBefore) {
        env.recording = true;
        val_time_current = 0;
      }
      const int c = int(t % kRing);
      for (int g = 0; g < 4; ++g) {
        source(g, t, rawRing[g][c]);
        if (recording) stored.columns[g].push_back(rawRing[g][c]);
        processGateColumn(env, gateProcessing[g], settings[g], rawRing[g][c], ring[g].data(), kRing, c, nullptr);
      }
      ++env.nbPointsCorrelEmbole;
      if (!recording) continue;
      scruteTimerEvent();
      ++val_time_current;
      while (TransportEvent* n = recupStockEvent()) {
        addRecupEventInTabEvent(n);
        freeStockEvent(n);
      }
    }
    saveRemainingStockEvents(int((length - 1) % kRing));  // the recording stops
    flag_embole = 0;
    env.flagEmbole = 0;
  }
};

}  // namespace offline_testing
