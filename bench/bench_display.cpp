// The spectrum display of tcdmonitor on the headless screen, through the
// real path of each pulse: the column to draw is set, the spectrum widgets
// of the gates in use are damaged and the loop's flush runs their draw
// function and shows the window.
//  - BM_LiveSweep: 60 s of columns (12000) of four gates with envelopes,
//    emboli curves and beat markers, reported in gate-columns per second
//    (real time is 800) with the allocations made per column.
//  - BM_LiveSweepModeM: the same with M-mode on: two M-mode images (one per
//    unit) drawn with the spectra, reported in gate-columns per second and
//    M-mode columns per second, with the allocations per column.
//  - BM_ModeMPage: one frozen M-mode page of each unit (800 columns), in
//    M-mode columns per second.
//  - BM_PageChange: a stored recording paged for four panes: each pane's
//    next page with its indices recomputed from the ring's start to the
//    page's end, drawn with its curves and markers (goal: under 50 ms).
//  - BM_FrozenZoom: the trend zoom of a frozen full ring recomputed from its
//    columns, four gates in two directions with the priming pass (goal:
//    under 100 ms).
//  - BM_TrendRebuildHour: the global trend rebuilt from one hour of
//    half-ring files (goal: the six-hour projection under one minute).
//  - BM_ReplayFrameCapture: one replay tick with a full-screen video frame:
//    the column drawn, the screen grabbed and written as PPM, in frames per
//    second (goal: 25 or more, the replay's real-time pace).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "common/display/envelope_trace.h"
#include "common/display/modem_image.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/gate_binding.h"
#include "common/processing/testing/beat_generator.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/export/video_frames.h"
#include "monitor/state/draw_state.h"
#include "monitor/export/video_capture.h"
#include "monitor/display/modem_draw.h"
#include "monitor/state/modem_widgets.h"
#include "monitor/display/page_display.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/trend_rebuild.h"
#include "monitor/state/trend_slots.h"
#include "monitor/trends/trend_zone.h"

#include <unistd.h>
#include <sys/stat.h>
#include <chrono>
#include <string>
#include "platform/gui/photon.h"

namespace {


constexpr int kConfig = 8;  // four gates, 2 x 2 panes

// The monitoring window's acquisition area with the panes of four gates,
// and a minute of processed columns in the rings.
struct Display {
  PtWidget_t* window = nullptr;

  Display() {
    setenv("TCD_HEADLESS", "1", 1);
    const ApContext_t ctx{"tcdmonitor"};
    ApInitialize(0, nullptr, &ctx);
    window = PtCreateWidget(PtWindow, Pt_NO_PARENT, 0, nullptr);
    PhArea_t area{{0, 0}, {1024, 750}};
    PtSetResource(window, Pt_ARG_AREA, &area, 0);
    PhArea_t acqArea{{0, 0}, {1020, 432}};
    PtArg_t arg;
    PtSetArg(&arg, Pt_ARG_AREA, &acqArea, 0);
    PtWidget_t* acq = PtCreateWidget(PtPane, window, 1, &arg);
    PtRealizeWidget(window);

    layoutColumnRings();
    transfertDefaultDopp();
    loadDefaultParameters(kConfig);
    getModeConfig(kConfig);
    setWidgetDim(mode_widget);
    createBuffImageDraw(800);
    initStructParamSpectre(CurrentParamSpectre);
    CurrentParamSpectre.showForward = 1;
    CurrentParamSpectre.showReverse = 1;
    courbeAff = 1 | 2 | 4;
    flag_resol_monit_OK = 1;
    setWidgetPres(kConfig, acq);
    for (int g = 0; g < 4; ++g) {
      DoppGate& d = *pCurrentDopp[g];
      d.modeEmbole = 1;
      resol_M1[g] = d.resolution;
      setParamAffineSpectre(g, d.gain, CurrentParamSpectre.threshold);
      setIndices(g, 2);
      initTraitementSpectre(g);
      SyntheticFlow f;
      f.kind = g == 3 ? SyntheticFlow::Bidirectional : SyntheticFlow::Forward;
      f.period = 80 + 30 * g;
      f.baseline = int8_t(d.baseline);
      f.invert = gateSettingsOf(d, g, nullptr).invert;
      f.seed = uint32_t(g + 1);
      BeatGenerator gen(f);
      for (int c = 0; c < kRingLength; ++c) {
        gen.next(*tab_ech_brut[g * kRingLength + c]);
        processColumnOfGate(g, c);
      }
    }
    // Two M-mode images below the panes, and a minute of M-mode columns.
    createBuffImageDrawModeM(800);
    setParamAffineModeM(6, 20);
    for (int u = 0; u < 2; ++u) {
      PhArea_t rawArea{{short(35 + 510 * u), 447}, {334, 256}};
      PtArg_t rawArg;
      PtSetArg(&rawArg, Pt_ARG_AREA, &rawArea, 0);
      ptRawModeM[u] = PtCreateWidget(PtRaw, window, 1, &rawArg);
      PtSetResource(ptRawModeM[u], Pt_ARG_RAW_DRAW_F, &rawDrawModeM, 0);
      PtRealizeWidget(ptRawModeM[u]);
      uint32_t seed = 7u + u;
      for (int c = 0; c < kRingLength; ++c) {
        ColonneModeM& m = *tab_modeM[u * kRingLength + c];
        for (int s = 0; s < 32; ++s) {
          seed = seed * 1103515245u + 12345u;
          m.data[s] = uint8_t(int8_t(((seed >> 16) % 200) - 100) / (1 + std::abs(s - 16) / 4));
        }
        m.paramModeM[0] = 1;
        m.paramModeM[1] = 30;
      }
    }
    // A few live frames first: the widget layer's scratch lists reach their size.
    fftStarted = 1;
    for (int c = 0; c < 8; ++c) {
      num_col_aff_acq = c;
      drawSpectreAcq();
      PtFlush();
    }
    fftStarted = 0;
  }
};

Display& display() {
  static Display d;
  return d;
}

// Four gates' columns of each sweep of the ring, against real time (800 a second).
void reportSweep(benchmark::State& state, long allocations) {
  const double gateColumns = double(state.iterations()) * kRingLength * 4;
  state.SetItemsProcessed(int64_t(gateColumns));
  state.counters["allocations_per_column"] = double(allocations) / (double(state.iterations()) * kRingLength);
  state.counters["x_real_time"] = benchmark::Counter(gateColumns / 800.0, benchmark::Counter::kIsRate);
}

// The live sweep of the whole ring, M-mode images with the spectra when
// `modeM`; the allocations made.
long sweepRing(benchmark::State& state, bool modeM) {
  CurrentParamSpectre.modeM = modeM ? 1 : 0;
  fftStarted = 1;
  long allocations = 0;
  for (auto _ : state) {
    pos_col_aff = pos_col_aff_modeM = 0;
    for (int g = 0; g < 4; ++g) damage_spectre_ok[g] = 0;
    damage_modeM_ok[0] = damage_modeM_ok[1] = 0;
    const long before = g_allocations.load();
    for (int c = 0; c < kRingLength; ++c) {
      num_col_aff_acq = c;
      drawSpectreAcq();
      PtFlush();
    }
    allocations += g_allocations.load() - before;
  }
  fftStarted = 0;
  CurrentParamSpectre.modeM = 0;
  return allocations;
}

void BM_LiveSweep(benchmark::State& state) {
  display();
  speedDopp = int(state.range(0));
  reportSweep(state, sweepRing(state, false));
}
BENCHMARK(BM_LiveSweep)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LiveSweepModeM(benchmark::State& state) {
  display();
  speedDopp = 1;
  mode_bilateral = 1;
  reportSweep(state, sweepRing(state, true));
  state.counters["modeM_columns"] = benchmark::Counter(double(state.iterations()) * kRingLength * 2,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LiveSweepModeM)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ModeMPage(benchmark::State& state) {
  display();
  speedDopp = 1;
  int first = 0;
  for (auto _ : state) {
    first = (first + 800) % (kRingLength - 800);
    for (int u = 0; u < 2; ++u) displayDataModeM(first, u, {35 + 510 * u, 447});
  }
  state.SetItemsProcessed(state.iterations() * 2 * 800);
}
BENCHMARK(BM_ModeMPage)->Unit(benchmark::kMillisecond);

void BM_PageChange(benchmark::State& state) {
  display();
  fftStarted = 0;
  speedDopp = 3;
  const int page = speedDopp * raw_w;
  num_last_colonne = 0;
  int first = 0;
  for (auto _ : state) {
    first = (first + page) % (kRingLength - page);
    for (int g = 0; g < 4; ++g) affSpectre(first, g);
    PtFlush();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond);

// Slot k follows entry k of gate k.
void useFourSlots() {
  for (int k = 0; k < 4; ++k) {
    TrendIndex& t = TrendIndexList[k];
    t.inUse = 1;
    t.num_spectre = k;
    t.entry = k;
    t.direction = 1;
    t.scaleMin = 0;
    t.scaleMax = 500;
  }
}

void BM_FrozenZoom(benchmark::State& state) {
  display();
  useFourSlots();
  fftStarted = 0;
  num_last_colonne = 0;
  for (auto _ : state) drawTrendZoomSpectrumFrozen();
  // Priming pass and main pass, eight analysis passes a column.
  state.SetItemsProcessed(int64_t(state.iterations()) * (kRingLength / 2 + kRingLength) * 8);
}
BENCHMARK(BM_FrozenZoom)->Unit(benchmark::kMillisecond);

void BM_TrendRebuildHour(benchmark::State& state) {
  display();
  useFourSlots();
  char tmpl[] = "/tmp/tcd_bench_rebuild_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("TCD_ROOT", root.c_str(), 1);
  ::mkdir((root + "/home").c_str(), 0700);
  ::mkdir((root + "/home/ArchiveExam").c_str(), 0700);
  ::mkdir(liveBufferDir().c_str(), 0700);
  file_mode = 0;
  flag_restore = 0;
  flag_record_full_spectre = 1;
  // Two real half-ring files; the other 118 of the hour name them again.
  constexpr int kFiles = 120;
  saveBufferSpectreTempInFile(0);
  saveBufferSpectreTempInFile(1);
  for (int n = 2; n < kFiles; ++n) {
    const std::string from = liveBufferDir() + "/buffSpectre" + std::to_string(n % 2);
    const std::string to = liveBufferDir() + "/buffSpectre" + std::to_string(n);
    if (::symlink(from.c_str(), to.c_str()) != 0) state.SkipWithError("cannot link the buffer files");
  }
  fftStarted = 0;
  double seconds = 0;
  for (auto _ : state) {
    nb_col_env = long(kFiles) * kHalfRing;
    nb_buffer_file = kFiles;
    num_last_colonne = 0;
    const auto start = std::chrono::steady_clock::now();
    if (redrawTrendGlobalSpectrumFrozen(nullptr) != 0) state.SkipWithError("a buffer pair did not load");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFiles * kHalfRing);
  state.counters["six_hour_projection_s"] = 6.0 * seconds / double(state.iterations());
  std::system(("rm -rf " + root).c_str());
}
BENCHMARK(BM_TrendRebuildHour)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ReplayFrameCapture(benchmark::State& state) {
  display();
  char tmpl[] = "/tmp/tcd_bench_frames_XXXXXX";
  const std::string root = mkdtemp(tmpl);
  const char* previous = getenv("TCD_ROOT");
  const std::string keep = previous ? previous : "";
  setenv("TCD_ROOT", root.c_str(), 1);
  mkdir((root + "/tmp").c_str(), 0700);
  speedDopp = 1;
  fftStarted = 1;
  setVideoFrameSize(1);
  if (!initBuffImgMPEG()) state.SkipWithError("no frame image");
  int c = 0;
  for (auto _ : state) {
    num_col_aff_acq = c;
    drawSpectreAcq();
    if (saveFilePPM(c % 16) != 0) state.SkipWithError("frame not written");
    c = (c + 1) % kRingLength;
  }
  destroyBuffImgMPEG();
  removeVideoProducts();
  rmdir((root + "/tmp").c_str());
  rmdir(root.c_str());
  if (previous) setenv("TCD_ROOT", keep.c_str(), 1);
  else unsetenv("TCD_ROOT");
  fftStarted = 0;
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFrameCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
