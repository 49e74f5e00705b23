// Intake of one column block for four gates: parse the DMA block and store it
// into the rings. Items are gate-columns (four per block); real time needs 800/s.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/acquisition/dma_block.h"
#include "monitor/intake/column_store.h"
#include "monitor/state/rings.h"

namespace {

void put(std::vector<uint8_t>& b, uint16_t tag, int size) {
  b.push_back(tag & 0xFF);
  b.push_back(tag >> 8);
  b.push_back(size & 0xFF);
  b.push_back(size >> 8);
  for (int i = 0; i < size; ++i) b.push_back(uint8_t(i * 7));
}

// A full bilateral block as the board sends it: inputs, two spectra,
// M-mode and sound per unit, within the 2020 bytes of one transfer.
std::vector<uint8_t> bilateralBlock() {
  std::vector<uint8_t> b(4, 0);
  put(b, 0x1000, 16);
  for (int u = 0; u < 2; ++u) {
    put(b, 0x2000 | u, 256);
    put(b, 0x2100 | u, 256);
    put(b, 0x3000 | u, 32);
    put(b, 0x4000 | u, 372);
  }
  b[2] = b.size() & 0xFF;
  b[3] = b.size() >> 8;
  b.resize(2048, 0);
  return b;
}

void BM_IntakeFourGates(benchmark::State& state) {
  layoutColumnRings();
  std::vector<uint8_t> block = bilateralBlock();
  int col = 0;
  for (auto _ : state) {
    dma::ColumnView v = dma::parseColumnBlock(block.data(), block.size(), 2);
    storeColumnBlock(v, col, true);
    col = col + 1 == kRingLength ? 0 : col + 1;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_IntakeFourGates);

}  // namespace

BENCHMARK_MAIN();
