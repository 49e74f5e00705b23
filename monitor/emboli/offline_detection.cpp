#include "monitor/emboli/offline_detection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/display/transfer_tables.h"
#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/processing/traitement_spectre.h"
#include "monitor/emboli/emboli_alerts.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/event_list.h"
#include "monitor/state/start_globals.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/intake_state.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/emboli/emboli_level.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/emboli/event_reclassify.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/pending_events.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/save_state.h"
#include "monitor/trends/trend_curves.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_trend.h"

namespace {

constexpr int kRing = 12000;

// A gate's share of one stretch of columns on a thread of its own: the
// processing and the curve run on copies of the environment and the
// detector (only the gate's own rows of the curve filters are used), and
// the detector's inputs of each column are kept for the records, which are
// followed afterwards in the one-thread order.
struct GateWork {
  int gate = 0;
  // Its own copies of the gate's settings and state, given back at the end:
  // the passes write both every column, and neighbours in one array would
  // share cache lines between the threads.
  GateSettings settings;
  GateProcessing state;
  ProcessingEnv env;
  ParamSpectre param{};
  EmboliDetector det{};
  std::vector<EmboliColumnInput> inputs = std::vector<EmboliColumnInput>(kRing);
  int lastColumn = -1;  // last column processed in the stretch
};

struct Run {
  OfflineColumnSource& src;
  GateSettings settings[4];
  bool inUse[4];
  int threads;

  Run(OfflineColumnSource& s, int n) : src(s), threads(n) {
    for (int g = 0; g < 4; ++g) {
      inUse[g] = pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0;
      if (inUse[g]) settings[g] = gateSettingsOf(*pCurrentDopp[g], g, tableaffine + 256 * g);
    }
  }

  int ringStart = 0;  // first position the run processes in the ring loaded

  // The detector keeps the ring position of an embolus' peak. Live the ring
  // starts with the recording, so that position is the peak's recording
  // column within the ring; the rings loaded here start elsewhere. The
  // events made at column c take the live position: both runs store the
  // same event, and its window is cut around the same column.
  void placePeaks(int c, int firstNew) {
    const long now = val_time_current;  // recording column of c
    for (TransportEvent* n = p_stock_evt_fin; n && int(n->sequence) >= firstNew; n = n->previous) {
      if (n->type > EVENT_EMBOLE || !n->payload) continue;
      EmboleEvent& e = n->payload->embole;
      const long p = long(e.peakColumn);
      // A peak after c lies in the ring loaded before, which ended where this one starts.
      const long peak = p <= c ? now - (c - p) : now - (c - ringStart) - kRing + p;
      e.peakColumn = uint32_t((peak % kRing + kRing) % kRing);
      n->column = e.peakColumn;
    }
  }

  // One column: the curve is rebuilt gate after gate in the same column, as
  // live; then the forward pass runs the detector.
  void step(int c) {
    ProcessingEnv& env = monitorProcessing;
    const int firstNew = nb_event_stock;
    for (int g = 0; g < 4; ++g) {
      if (!inUse[g]) continue;
      ColonneSpectre* const* raw = src.rawRing(g);
      ColonneSpectre* const* ring = src.processedRing(g);
      if (!raw[c] || !ring[c]) continue;
      traitementSpectre(env, gateProcessing[g], settings[g], *raw[c], *ring[c]);
      traitement(env, gateProcessing[g], settings[g], ring, kRing, c, +1);
    }
    placePeaks(c, firstNew);
    ++env.nbPointsCorrelEmbole;
    scruteTimerEvent();
    ++val_time_current;
  }

  void steps(int from) {
    from = std::max(from, 0);
    ringStart = from;
    int gates = 0;
    for (bool u : inUse) gates += u;
    if (threads <= 1 || gates <= 1) {
      for (int c = from; c < kRing; ++c) step(c);
      return;
    }
    stepsOnThreads(from, std::min(threads, gates));
  }

  void processGate(GateWork& w, int from) {
    ColonneSpectre* const* raw = src.rawRing(w.gate);
    ColonneSpectre* const* ring = src.processedRing(w.gate);
    for (int c = from; c < kRing; ++c) {
      if (raw[c] && ring[c]) {
        traitementSpectre(w.env, w.state, w.settings, *raw[c], *ring[c]);
        traitement(w.env, w.state, w.settings, ring, kRing, c, +1);
        w.lastColumn = c;
      }
      ++w.env.nbPointsCorrelEmbole;
    }
  }

  // The gates' work of the stretches, kept from one stretch to the next: a
  // new one each time had its pages faulted in and given back, stretch
  // after stretch. Every record a stretch keeps is followed (and cleared) at
  // its end.
  std::vector<std::unique_ptr<GateWork>> work;

  void stepsOnThreads(int from, int workers) {
    ProcessingEnv& env = monitorProcessing;
    if (work.empty())
      for (int g = 0; g < 4; ++g)
        if (inUse[g]) {
          work.push_back(std::make_unique<GateWork>());
          work.back()->gate = g;
        }
    for (auto& w : work) {
      const int g = w->gate;
      w->settings = settings[g];
      w->state = gateProcessing[g];
      w->env = env;
      if (env.paramSpectre) {
        w->param = *env.paramSpectre;
        w->env.paramSpectre = &w->param;
      }
      w->det = monitorEmboli;
      w->det.valTimeCurrent = nullptr;
      w->det.sink = nullptr;
      w->env.emboli = &w->det;
      w->env.deferredEmboli = w->inputs.data();
      w->lastColumn = -1;
    }
    {
      // Each gate's curve runs on its own state: the workers never wait for
      // each other.
      std::vector<std::jthread> pool;
      for (int k = 0; k < workers; ++k)
        pool.emplace_back([&, k] {
          for (size_t i = size_t(k); i < work.size(); i += size_t(workers)) processGate(*work[i], from);
        });
    }
    for (auto& w : work) {
      settings[w->gate] = w->settings;
      gateProcessing[w->gate] = w->state;
    }
    // The records in the one-thread order: column by column, gate by gate,
    // the stock-event queue ageing after each column as it did.
    for (int c = from; c < kRing; ++c) {
      const int firstNew = nb_event_stock;
      for (auto& w : work) {
        EmboliColumnInput& in = w->inputs[size_t(c)];
        if (!in.pending) continue;
        followEmboliInput(env, settings[w->gate], in);
        in.pending = false;
      }
      placePeaks(c, firstNew);
      ++env.nbPointsCorrelEmbole;
      scruteTimerEvent();
      ++val_time_current;
    }
    // What the one-thread run leaves behind: each gate's curve filters, and
    // the shared values of the gate processed last.
    const GateWork* last = nullptr;
    for (auto& w : work) {
      const int g = w->gate;
      std::memcpy(monitorEmboli.CbEmbF[g], w->det.CbEmbF[g], sizeof monitorEmboli.CbEmbF[g]);
      std::memcpy(monitorEmboli.CbEmbR[g], w->det.CbEmbR[g], sizeof monitorEmboli.CbEmbR[g]);
      std::memcpy(monitorEmboli.CbEmbF_save[g], w->det.CbEmbF_save[g], sizeof monitorEmboli.CbEmbF_save[g]);
      std::memcpy(monitorEmboli.CbEmbR_save[g], w->det.CbEmbR_save[g], sizeof monitorEmboli.CbEmbR_save[g]);
      monitorEmboli.emboletimeout[g] = w->det.emboletimeout[g];
      monitorEmboli.warmUpSum[g] = w->det.warmUpSum[g];
      monitorEmboli.silentColumns[g] = w->det.silentColumns[g];
      monitorEmboli.flowRun[g] = w->det.flowRun[g];
      monitorEmboli.holdColumns[g] = w->det.holdColumns[g];
      if (w->lastColumn >= 0 && (!last || w->lastColumn >= last->lastColumn)) last = w.get();
    }
    if (last) {
      if (env.paramSpectre) *env.paramSpectre = last->param;
      env.nbPointsCorrelEmbole = last->env.nbPointsCorrelEmbole;
    }
  }
};

void restartDetection() {
  ProcessingEnv& env = monitorProcessing;
  env.flagEmbole = 2;
  env.fftStarted = false;
  env.recording = false;
  env.nbPointsCorrelEmbole = 0;
  updateEmboliRouting(env, pCurrentDopp);
  // A recording made with detection off keeps emboli mode 0 in its gates:
  // gate 0 is routed as switching the detection on would have set it.
  if (const DoppGate* g0 = pCurrentDopp[0]; g0 && g0->probeType != 0 && (g0->freqCode == 1 || g0->freqCode == 2))
    env.gate0ModeEmbole = true;
  restartEmboliCurve(monitorEmboli);
  resetEmboliRecords(monitorEmboli);
  for (int g = 0; g < 4; ++g) {
    initTraitementSpectre(env, gateProcessing[g]);
    gateProcessing[g].flux = FluxRefluxState{};
  }
}

// The emboli trends as the per-second counts stand: the global curve and
// the minute the zoom shows.
void redrawEmboliTrends() {
  redrawTrendEmbole();
  if (PtWidget_t* zoom = ApWidget("PtTrendEmboleZoom")) PtTrendClear(zoom);
  const long first = trend_flag ? long(num_current_buffer) * kHalfRing : num_last_colonne + nb_col_env - kRing;
  scrollTrendEmboleZoom(int(first / 200));
}

// What a run replaces, put back when its windows cannot be written.
struct DetectionResult {
  std::vector<ArchiveEvent> events;
  EmboliCounts counts;
  int scale = 0, trendScale = 0, current = 0, shown = 0, detection = 0;
  std::vector<uint32_t> trend;
};

DetectionResult currentResult() {
  return {gatherArchiveEvents(), monitorEmboli.counts, nb_embole_max, emb_scale_max, num_current_event, flag_event,
          flag_embole, std::vector<uint32_t>(tab_embole, tab_embole + kMaxTrendSeconds)};
}

void putBack(const DetectionResult& r) {
  applyArchiveEvents(r.events);
  monitorEmboli.counts = r.counts;
  nb_embole_max = r.scale;
  emb_scale_max = r.trendScale;
  num_current_event = r.current;
  flag_event = r.shown;
  flag_embole = r.detection;
  std::copy(r.trend.begin(), r.trend.end(), tab_embole);
  affScaleEmbole();
  drawHistogram();
  showNbEvent();
}

// The run's events follow the kept ones in the list: each kept event (a
// marker, an index alarm) goes back to its time among them, before a run's
// event of the same time, and every event's place becomes its number. For
// each place, the number the kept event had, or -1 for one the run found.
std::vector<int> placeKeptEvents(int kept) {
  std::vector<EventRecord*> before, found;
  for (int i = 0; i < nb_event; ++i)
    if (tab_event[i]) (i < kept ? before : found).push_back(tab_event[i]);
  const EventRecord* current = num_current_event >= 0 && num_current_event < nb_event ? tab_event[num_current_event] : nullptr;
  std::vector<int> had;
  size_t i = 0, j = 0;
  for (int k = 0; i < before.size() || j < found.size(); ++k) {
    const bool keptFirst = j == found.size() || (i < before.size() && before[i]->time <= found[j]->time);
    EventRecord* e = keptFirst ? before[i++] : found[j++];
    had.push_back(keptFirst ? int(e->number) : -1);
    e->number = uint32_t(k);
    tab_event[k] = e;
    if (e == current) num_current_event = k;
  }
  for (int k = int(had.size()); k < nb_event; ++k) tab_event[k] = nullptr;
  nb_event = int(had.size());
  return had;
}

}  // namespace

int offlineDetectionThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return int(std::clamp(n, 1u, 4u));
}

void launchOfflineEmboliDetection(OfflineColumnSource& src, int threads) {
  const OfflineRecording rec = src.recording();
  restartDetection();
  Run run(src, threads);
  int next = 0;  // number following the last buffer loaded
  if (rec.numLastColonne == 0 && rec.nbBufferFile > 0 && rec.nbColEnv > kRing) {
    for (int b = 0;; b += 2) {
      src.loadPair(b);
      run.steps(0);
      next = b + 2;
      if (b + 2 >= rec.nbBufferFile || rec.nbColEnv <= 24000 + 6000L * b) break;
    }
  }
  long start = 0;
  if (rec.nbColEnv > kRing - 1) start = std::clamp(kRing - rec.nbColEnv + 6000L * next, 0L, long(kRing));
  if (rec.numLastColonne == 0) src.loadOrderedRing();
  else start = 0;
  run.steps(int(start) + rec.numLastColonne);
  // The last events of the run never see their window complete.
  drainStockEventsOffline();
}

void initializeEmbData() {
  // A marker is the operator's note and an index alarm the monitoring's:
  // neither is detection's to redo. The stored event windows stay until the
  // new result is saved.
  dropEmboliFromList();
  resetEmboleData();
  num_current_event = 0;
  emb_scale_max = 50;
}

int runOfflineEmboliDetection(OfflineColumnSource& src) {
  // A list that already holds emboli or artefacts comes from an earlier
  // detection (live or off line): running again is a redo, or every embolus
  // would be entered twice.
  const bool redo = flag_embole == 1 || eventListHoldsEmboli();
  if (redo) {
    std::printf("Be careful!! Emboli detection already done...\n");
    if (launchMsgRedoEmboliDetection() != 1) {
      std::printf("Cancel NEW emboli detection...\n");
      return 0;
    }
  } else {
    std::printf("No ED on current archived monitoring...\n");
  }
  const DetectionResult before = currentResult();
  if (redo) initializeEmbData();
  std::printf("\n--> Starting ED on full monitoring...\n");
  const long keep = val_time_current;
  flag_embole = 2;
  val_time_current = 0;
  nb_emb_offline = 0;
  // Reading an archive does not restore the queue's count: new events are
  // numbered after the kept ones (markers, alarms) until these take their
  // places among them.
  const int kept = nb_event;
  nb_event_stock = nb_event;
  launchOfflineEmboliDetection(src);
  const bool stored = src.storeEventWindows(placeKeptEvents(kept));
  if (stored) {
    showNbEvent();
    showEmbLevelValues();
    redrawHistogram();
    fillTabEmbole();
  }
  flag_embole = 0;
  monitorProcessing.flagEmbole = 0;
  val_time_current = keep;
  // A result whose windows are not all on the disk could never be saved
  // whole: the one before stays.
  if (!stored) putBack(before);
  src.showRecordingAgain();
  redrawEmboliTrends();
  // The window shown is the current event's again (the run cut others).
  if (flag_event == 1) getInfoEvent();
  if (!stored) {
    std::printf("the new detection's event windows could not be written: the previous results stay\n");
    launchMsgEventWindowsNotWritten();
    return 0;
  }
  // The result differs from the one stored: it may be saved, and leaving asks.
  activateExamMonitModified();
  std::printf("nb_emb_offline = %d\n", nb_emb_offline);
  return 0;
}
