#include "monitor/emboli/offline_detection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/display/transfer_tables.h"
#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/processing/traitement_spectre.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/emboli/event_list.h"
#include "monitor/startup/start_globals.h"
#include "monitor/emboli/monitor_emboli.h"
#include "monitor/emboli/stock_event_queue.h"
#include "monitor/intake/intake_state.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/archive/config_preset.h"
#include "monitor/archive/monitoring_archive.h"
#include "monitor/seams/emboli_seams.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/recording/monitoring_state.h"
#include "platform/devroot.h"

namespace {

constexpr int kRing = 12000;

struct Run {
  OfflineColumnSource& src;
  GateSettings settings[4];
  bool inUse[4];

  explicit Run(OfflineColumnSource& s) : src(s) {
    for (int g = 0; g < 4; ++g) {
      inUse[g] = pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0;
      if (inUse[g]) settings[g] = gateSettingsOf(*pCurrentDopp[g], g, tableaffine + 256 * g);
    }
  }

  // One column: the curve is rebuilt gate after gate in the same column, as
  // live, so the unit's second gate reads its first gate's reference of that
  // column; then the forward pass runs the detector.
  void step(int c) {
    ProcessingEnv& env = monitorProcessing;
    for (int g = 0; g < 4; ++g) {
      if (!inUse[g]) continue;
      ColonneSpectre* const* raw = src.rawRing(g);
      ColonneSpectre* const* ring = src.processedRing(g);
      if (!raw[c] || !ring[c]) continue;
      traitementSpectre(env, gateProcessing[g], settings[g], *raw[c], *ring[c]);
      traitement(env, gateProcessing[g], settings[g], ring, kRing, c, +1);
    }
    ++env.nbPointsCorrelEmbole;
    scruteTimerEvent();
    ++val_time_current;
  }
  void steps(int from) {
    for (int c = std::max(from, 0); c < kRing; ++c) step(c);
  }
};

void restartDetection() {
  ProcessingEnv& env = monitorProcessing;
  env.flagEmbole = 2;
  env.fftStarted = false;
  env.recording = false;
  env.nbPointsCorrelEmbole = 0;
  updateEmboliRouting(env, pCurrentDopp);
  restartEmboliCurve(monitorEmboli);
  resetParamEmbole(monitorEmboli, monitorEmboli.current_embole_R);
  resetParamEmbole(monitorEmboli, monitorEmboli.current_embole_L);
  for (int g = 0; g < 4; ++g) {
    initTraitementSpectre(env, gateProcessing[g]);
    gateProcessing[g].flux = FluxRefluxState{};
  }
}

}  // namespace

void launchOfflineEmboliDetection(OfflineColumnSource& src) {
  const OfflineRecording rec = src.recording();
  restartDetection();
  Run run(src);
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
  for (int k = 0; k < nb_event; ++k) {
    char path[300];
    std::snprintf(path, sizeof path, "%s/rep_%s/buffEvent%d", pathname_exam, file_name, k);
    std::printf("rm %s\n", path);
    std::remove(platform::devicePath(path).c_str());
  }
  clearEventList();
  resetEmboleData();
  nb_event = 0;
  num_current_event = 0;
  emb_scale_max = 50;
}

int runOfflineEmboliDetection(OfflineColumnSource& src) {
  // A list that already holds emboli or artefacts comes from an earlier
  // detection (live or off line): running again is a redo, or every embolus
  // would be entered twice.
  if (flag_embole == 1 || eventListHoldsEmboli()) {
    std::printf("Be careful!! Emboli detection already done...\n");
    if (launchMsgRedoEmboliDetection() != 1) {
      std::printf("Cancel NEW emboli detection...\n");
      return 0;
    }
    initializeEmbData();
  } else {
    std::printf("No ED on current archived monitoring...\n");
  }
  std::printf("\n--> Starting ED on full monitoring...\n");
  const long keep = val_time_current;
  flag_embole = 2;
  val_time_current = 0;
  nb_emb_offline = 0;
  // Reading an archive does not restore the queue's count: new events go
  // after the kept ones (markers, alarms).
  nb_event_stock = nb_event;
  launchOfflineEmboliDetection(src);
  showNbEvent();
  showEmbLevelValues();
  redrawHistogram();
  flag_embole = 0;
  monitorProcessing.flagEmbole = 0;
  val_time_current = keep;
  std::printf("nb_emb_offline = %d\n", nb_emb_offline);
  return 0;
}
