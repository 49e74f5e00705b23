// One tick of tcddiag's sound-track replay: a stored column processed for
// both flow directions, the live pane of the Doppler window redrawn (headless)
// and the index labels written every 100 columns; ticks per second against
// the 200 per second of the 5 ms replay timer. Linked with the diag library
// alone (the two examination programs share global names).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"

namespace {

constexpr double kTimerTicksPerSecond = 200.0;

// A frozen vessel of a full ring with a pulsatile band and envelopes, shown
// in the Doppler window, replaying.
std::unique_ptr<Exam> setUpReplay() {
  setenv("TCD_HEADLESS", "1", 1);
  PtInit(nullptr);
  ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag");
  createBuffImageDraw(kPaneWidth);
  ApLinkWindow(nullptr, "doppler", nullptr);
  initSpectrePane();
  initCurrentPenRecords();
  initColumnProcessing();
  auto exam = std::make_unique<Exam>();
  exam->vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
  ParamDop& p = exam->vessels[0]->param;
  p = CurrentPen2M;
  p.indiceP = 1;
  p.indiceN = 1;
  p.courbe_aff = 1;
  proto_current = exam.get();
  index_exam_current = 0;
  buff_spectre_length = BUFF_SPECTRE_MAX;
  initRingTables();
  clearRings();
  for (int c = 0; c < buff_spectre_length; ++c) {
    const int beat = c % 180;  // 67 beats a minute
    const int top = beat < 40 ? 60 + 2 * beat : 140 - (beat - 40) / 3;
    for (ColonneSpectre* col : {reinterpret_cast<ColonneSpectre*>(bufferOrder[c]),
                                reinterpret_cast<ColonneSpectre*>(bufferOrderBrut[c])}) {
      for (int k = 0; k < top; ++k) col->bins[k] = static_cast<uint8_t>(255 - k);
      col->w(colw::kResolution) = 5;
      col->w(colw::kFwdHeight) = static_cast<uint16_t>(top);
    }
  }
  num_last_colonne = 0;
  speedDopp = 1;
  fftStarted = 0;
  modeReadOnly = 1;
  fftTimerStarted = 1;
  return exam;
}

void BM_ReplayTick(benchmark::State& state) {
  static std::unique_ptr<Exam> exam = setUpReplay();
  PtWidget_t* pane = ApWidget("PtRawTopDopp");
  {
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = 0;
  }
  for (auto _ : state) {
    {
      // Round and round the ring: the end of the buffer would stop the replay.
      std::lock_guard<std::mutex> lock(mutex);
      if (num_colonne >= buff_spectre_length) num_colonne = 0;
    }
    benchmark::DoNotOptimize(timerFct());
    PtFlush();
  }
  benchmark::DoNotOptimize(pane);
  state.SetItemsProcessed(state.iterations());
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / kTimerTicksPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayTick);

}  // namespace

BENCHMARK_MAIN();
