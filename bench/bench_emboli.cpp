// Off-line emboli re-detection over a stored, simulated 4-gate recording of
// 30 minutes: the half-ring files are read back pair by pair and every
// column of every gate is processed again with the detector and the
// stock-event queue. Reported as gate-columns per second, as a ratio to
// real time (x_real_time) and as the seconds a 6-hour recording would take,
// on one thread and on the threads the program uses (one a gate, at most the
// cores).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/display/transfer_tables.h"
#include "common/emboli/testing/emboli_chain.h"
#include "common/processing/testing/emboli_generator.h"
#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/emboli/offline_detection.h"
#include "monitor/emboli/testing/offline_rings.h"
#include "monitor/processing/stock_event_queue.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"

namespace {

using offline_testing::kRing;
constexpr int kHalf = 6000;
constexpr int kFiles = 4;               // distinct half-ring files on disk, read in turn
constexpr long kLength = 30L * 60 * 200;  // 30 minutes

// Half-ring files as the recording leaves them: each gate's 6000 raw columns in turn.
struct FileRecording : offline_testing::OfflineRings {
  std::string dir;

  FileRecording() {
    dir = (std::filesystem::temp_directory_path() / "bench_emboli").string();
    std::filesystem::create_directories(dir);
    EmboliSignal signal{EmboliFlow{}};
    for (const EmboliTruth& e : EmboliSignal::schedule(long(kFiles) * kHalf, 600, 600, 5, 2, 3)) signal.add(e);
    std::vector<ColonneSpectre> half[4];
    for (int f = 0; f < kFiles; ++f) {
      for (int g = 0; g < 4; ++g) half[g].resize(kHalf);
      for (int t = 0; t < kHalf; ++t) {
        for (int g = 0; g < 4; ++g) signal.column(g, half[g][size_t(t)]);
        signal.advance();
      }
      FILE* out = std::fopen(path(f).c_str(), "wb");
      for (int g = 0; g < 4; ++g) std::fwrite(half[g].data(), sizeof(ColonneSpectre), kHalf, out);
      std::fclose(out);
    }
  }
  ~FileRecording() override { std::filesystem::remove_all(dir); }
  std::string path(int f) const { return dir + "/buffSpectre" + std::to_string(f); }
  void readHalf(int file, int at) {
    FILE* in = std::fopen(path(file % kFiles).c_str(), "rb");
    if (!in) return;
    for (int g = 0; g < 4; ++g)
      if (std::fread(&rawStore[g][size_t(at)], sizeof(ColonneSpectre), kHalf, in) != size_t(kHalf)) break;
    std::fclose(in);
  }
  OfflineRecording recording() const override { return {int(kLength / kHalf), kLength, 0}; }
  bool loadPair(int b) override {
    readHalf(b, 0);
    readHalf(b + 1, kHalf);
    return true;
  }
  bool loadOrderedRing() override {
    const int last = int(kLength / kHalf);
    readHalf(last - 2, 0);
    readHalf(last - 1, kHalf);
    return true;
  }
};

void setUpGates(DoppGate (&records)[4]) {
  emboli_testing::setUpLinkedEmboliGates(records);
  for (int g = 0; g < 4; ++g)
    for (int i = 0; i < 256; ++i) tableaffine[256 * g + i] = uint8_t(i);
}

void BM_OfflineRedetection30Minutes(benchmark::State& state) {
  DoppGate records[4];
  setUpGates(records);
  raw_w = 800;
  FileRecording recording;
  int events = 0;
  const int threads = state.range(0) > 0 ? int(state.range(0)) : offlineDetectionThreads();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    initParamTrend();
    flag_embole = 2;
    val_time_current = 0;
    launchOfflineEmboliDetection(recording, threads);
    events = nb_event;
    flag_embole = 0;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / double(state.iterations());
  const double gateColumns = double(kLength) * 4.0;
  state.SetItemsProcessed(int64_t(double(state.iterations()) * gateColumns));
  // Real time is 800 gate-columns a second for four gates.
  state.counters["x_real_time"] =
      benchmark::Counter(double(state.iterations()) * gateColumns / 800.0, benchmark::Counter::kIsRate);
  state.counters["six_hours_s"] = seconds * 21600.0 / (double(kLength) / 200.0);
  state.counters["events"] = events;
  state.counters["threads"] = threads;
}
// Argument: threads, 0 the program's own choice.
BENCHMARK(BM_OfflineRedetection30Minutes)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
