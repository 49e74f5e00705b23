// Recording benchmark: a 6-hour, 4-gate recording (720 half-ring files of
// full spectra, M-mode and sound) fed as fast as possible, each file written
// by the writer's path and timed; then the reload of one pair with the
// column processing run again. Works in a temporary device root, removed at
// the end. Each half-ring file is removed once timed, so the run needs disk
// for a few files only; the last pair stays for the reload.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/display/pane_layout.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/intake/intake_state.h"
#include "monitor/intake/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/recording_paths.h"

namespace {

DoppGate gates[4];
std::string root;

void setUpRoot() {
  if (!root.empty()) return;
  char tmpl[] = "/tmp/tcd_bench_recording_XXXXXX";
  root = mkdtemp(tmpl);
  setenv("TCD_ROOT", root.c_str(), 1);
  ::mkdir((root + "/home").c_str(), 0700);
  ::mkdir((root + "/home/ArchiveExam").c_str(), 0700);
  ::mkdir(liveBufferDir().c_str(), 0700);
  layoutColumnRings();
  for (int g = 0; g < 4; ++g) {
    gates[g] = DoppGate{};
    gates[g].probeType = 1;
    gates[g].baseline = 64;
    gates[g].freqCode = 2;
    gates[g].frequency = 2.0f;
    pCurrentDopp[g] = &gates[g];
  }
  mode_bilateral = 1;
  flag_record_full_spectre = 1;
  raw_w = 800;
}

// One half ring of columns into the rings, as the intake stores them.
void feedHalf(long n) {
  const int first = int(n % 2) * kHalfRing;
  for (int i = 0; i < kHalfRing; ++i) {
    const long c = n * kHalfRing + i;
    for (int g = 0; g < 4; ++g) {
      ColonneSpectre& raw = *tab_ech_brut[g * kRingLength + first + i];
      for (int b = 0; b < 256; ++b) raw.bins[b] = uint8_t((c * 7 + b * 3 + g) & 0x7F);
      raw.w(152) = uint16_t(c);
    }
    for (int u = 0; u < 2; ++u) tab_sound_track[u * kRingLength + first + i]->count = 64;
  }
  nb_col_env = (n + 1) * kHalfRing;
}

void BM_SixHourRecordingHalfRingFiles(benchmark::State& state) {
  setUpRoot();
  nb_buffer_file = 0;
  long n = 0;
  double worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    feedHalf(n);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    if (saveBufferInFile(int(n)) != 1) state.SkipWithError("half-ring file not written");
    worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    if (n >= 2) std::remove(bufferFilePath(liveBufferDir(), "buffSpectre", int(n - 2)).c_str());
    ++n;
    state.ResumeTiming();
  }
  state.counters["files"] = double(n);
  state.counters["worst_file_s"] = worst;
  // Gate-columns of recording written a second.
  state.SetItemsProcessed(int64_t(n) * kHalfRing * 4);
}
BENCHMARK(BM_SixHourRecordingHalfRingFiles)->Iterations(720)->Unit(benchmark::kMillisecond);

void BM_ReloadOnePair(benchmark::State& state) {
  setUpRoot();
  // The last pair of the recording above (or a fresh one).
  if (nb_buffer_file < 2) {
    nb_buffer_file = 0;
    for (long n = 0; n < 2; ++n) {
      feedHalf(n);
      saveBufferInFile(int(n));
    }
  }
  const int pair = nb_buffer_file - 2;
  fftStarted = 0;
  for (auto _ : state)
    if (loadBufferInFile(pair) != 1) state.SkipWithError("pair not loaded");
  state.SetItemsProcessed(int64_t(state.iterations()) * kRingLength * 4);
}
BENCHMARK(BM_ReloadOnePair)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!root.empty()) std::system(("rm -rf " + root).c_str());
  return 0;
}
