// Redraw of one review page of tcddiag: ten vessel panes of 512 stored
// columns with envelopes, resolution changes and markers. Linked with the
// diag library alone (the two examination programs share global names).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/display/draw_sink.h"
#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "diag/pages/review_pane_draw.h"

namespace {

// Takes the calls and keeps nothing, so that the tracing itself is timed.
class NullSink final : public display::DrawSink {
 public:
  int setPalette(const uint32_t*, int) override { return 0; }
  void setStrokeColor(uint32_t) override {}
  void setStrokeWidth(int) override {}
  void drawLine(int x1, int, int, int) override { benchmark::DoNotOptimize(x1); }
  void drawPaletteImage(const uint8_t* pixels, int, int, int, int, int) override { benchmark::DoNotOptimize(pixels); }
  void flush() override {}
};

std::unique_ptr<Vessel> storedVessel(int seed) {
  auto v = std::make_unique<Vessel>();
  v->v.acquired = 1;
  v->param.indiceP = 1;
  v->param.indiceN = 1;
  v->param.courbe_aff = 7;
  v->param.decalage = 20;
  v->blocks.assign(NB_BLOCKS_VESSEL, SpectrumBlock{});
  for (int i = FIRST_BLOCK_STORED; i < NB_BLOCKS_VESSEL; ++i) {
    SpectrumBlock& b = v->blocks[static_cast<size_t>(i)];
    for (int w = 0; w < 128; ++w) b.w[w] = static_cast<uint16_t>((i * 31 + w * 17 + seed) & 0x3F3F);
    for (int w : {129, 130, 131, 135, 136}) b.w[w] = static_cast<uint16_t>(60 + (i + seed) % 90);
    b.w[133] = i % 90 == 0 ? 100 : 0;  // a beat marker every 90 columns
    b.w[137] = i % 90 == 45 ? 40 : 0;
    b.w[colw::kResolution] = static_cast<uint16_t>(i < 600 ? 5 : 6);
  }
  return v;
}

void BM_ReviewPageRedraw(benchmark::State& state) {
  std::vector<std::unique_ptr<Vessel>> page;
  for (int s = 0; s < 10; ++s) page.push_back(storedVessel(s));
  NullSink sink;
  display::ScopedDrawSink scoped(sink);
  flag_resol_monit_OK = 1;
  for (auto _ : state) {
    for (int s = 0; s < 10; ++s)
      drawStoredVesselPane(*page[static_cast<size_t>(s)], {5 + 458 * (s % 2), 200 + 227 * (s / 2)}, 0);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReviewPageRedraw);

}  // namespace

BENCHMARK_MAIN();
