// The processing chain of one column for four gates: conditioning,
// envelopes, direction, peaks, beats and indices (and the emboli step's
// flux/reflux correlation), reported in gate-columns per second. Real time
// needs 800 gate-columns per second (four gates at 200 columns a second).
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/processing/calcul_record.h"
#include "common/processing/testing/beat_generator.h"
#include "common/processing/traitement_spectre.h"
#include "common/processing/transfer_table.h"

namespace {


// Linear in the code: code 3 gives 25 + 30 = 55.
float resolution(int code) { return 25.0f + float(code) * 10.0f; }

constexpr int kGates = 4;
constexpr int kRing = 12000;
// Divides kRing exactly (12000 / 2400 = 5) and is a multiple of each gate's period set below (100,
// 80, 150, 60).
constexpr int kRawColumns = 2400;  // precomputed board columns per gate, replayed

// Holds pointers into itself: env to param, settings to tables, ring to store. A copied Setup
// would still point into the original, so build it once and use it in place.
struct Setup {
  ProcessingEnv env;
  ParamSpectre param{};
  GateProcessing gates[kGates];
  GateSettings settings[kGates];
  uint8_t tables[kGates][256];
  std::vector<ColonneSpectre> raw[kGates];
  std::vector<ColonneSpectre> store[kGates];
  std::vector<ColonneSpectre*> ring[kGates];
  std::vector<CalculRecord> rows[kGates];

  Setup() {
    initStructParamSpectre(param);
    env.paramSpectre = &param;
    env.fftStarted = true;
    env.recording = true;
    env.flagEmbole = 1;
    env.calculResolution = resolution;
    activateFilter(env.filter, 3);
    const int periods[kGates] = {100, 80, 150, 60};
    for (int g = 0; g < kGates; ++g) {
      SyntheticFlow f;
      f.kind = g == 3 ? SyntheticFlow::Bidirectional : SyntheticFlow::Forward;
      f.period = periods[g];
      f.seed = uint32_t(g + 1);
      BeatGenerator gen(f);
      raw[g].resize(kRawColumns);
      for (ColonneSpectre& c : raw[g]) gen.next(c);
      store[g].resize(kRing);
      ring[g].resize(kRing);
      rows[g].resize(kRing);
      // The addresses stay valid only while store[g] keeps its size, so its resize has to come
      // first.
      for (int i = 0; i < kRing; ++i) ring[g][i] = &store[g][i];
      initGateProcessing(gates[g], 4);
      const int32_t chosen[4] = {0, 9, 10, 11};
      setIndices(gates[g].indices, chosen, env.filter, 3);
      initIndices(env, gates[g]);
      setParamAffineSpectre(tables[g], 16, 20);
      settings[g].gate = g;
      settings[g].tableAffine = tables[g];
      settings[g].frequency = 2.0f;
    }
  }
};

void BM_ProcessingFourGates(benchmark::State& state) {
  Setup s;
  int column = 0;
  // Read after Setup, so the buffers allocated there stay out of the difference.
  const long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    const ColonneSpectre* raw[kGates];
    for (int g = 0; g < kGates; ++g) raw[g] = &s.raw[g][column % kRawColumns];
    for (int g = 0; g < kGates; ++g)
      processGateColumn(s.env, s.gates[g], s.settings[g], *raw[g], s.ring[g].data(), kRing, column,
                        &s.rows[g][column]);
    // Keeps the index inside ring and rows. After column 11999 both indices restart together,
    // since 11999 % 2400 is 2399, so the replay never jumps within the raw columns.
    column = (column + 1) % kRing;
    // Advances once per column, after the last gate, so the four gates of a column start from the
    // same count.
    ++s.env.nbPointsCorrelEmbole;
  }
  // Taken before the counters are filled in, as adding entries to that map can itself allocate.
  const long allocations = g_allocations.load() - allocationsBefore;
  state.SetItemsProcessed(state.iterations() * kGates);
  state.counters["allocations"] = double(allocations);
  // Gate-columns over 800 are seconds of signal, and kIsRate divides them by the elapsed time: 200
  // iterations are 1 s of signal, and done in 0.01 s they give 100.
  state.counters["x_real_time"] = benchmark::Counter(double(state.iterations() * kGates) / 800.0,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessingFourGates);

}  // namespace

BENCHMARK_MAIN();
