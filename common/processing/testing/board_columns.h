// Raw spectral columns of the simulated board, taken from its column blocks
// as the intake takes them, for tests that run the board's signal through
// the processing core.
#pragma once
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <optional>
#include <vector>

#include "common/processing/colonne_spectre.h"
#include "common/processing/conditioning.h"
#include "sim/column_block.h"

namespace board_testing {

// Record tag of gate g's spectrum (unit g / 2, its first or second gate).
inline uint16_t spectrumTag(int gate) {
  return uint16_t((gate % 2 ? sim::kTagSpectrum1 : sim::kTagSpectrum0) | (gate / 2));
}

// Copies the 256 bins of the record `tag` of a column block into raw, with
// the resolution code and high-speed mode the intake adds; false when the
// block has no such record.
inline bool spectrumOf(const uint8_t* block, uint16_t tag, ColonneSpectre& raw, uint16_t resolutionCode = 5) {
  auto u16 = [block](int off) { return uint16_t(block[off] | block[off + 1] << 8); };
  const int total = u16(2);
  for (int off = 4; off + 4 <= total;) {
    const uint16_t t = u16(off), size = u16(off + 2);
    if (t == tag && size == 256 && off + 4 + size <= total) {
      std::memcpy(raw.bins, block + off + 4, 256);
      for (uint16_t& w : raw.words) w = 0;
      raw.w(colw::kResolution) = resolutionCode;
      return true;
    }
    off += 4 + size;
  }
  return false;
}

// Both units with a 2 MHz probe of two gates: the four gates of the emboli
// tests' chain.
inline sim::CommandState twoGateUnits() {
  sim::CommandState cmd;
  for (auto& u : cmd.units) {
    u.probeCode = 6;
    u.gates = 2;
  }
  return cmd;
}

// The raw column of one gate from the board's block of that column, with
// the resolution code the intake adds.
inline bool boardColumn(sim::SignalGenerator& gen, const sim::CommandState& cmd, int64_t column, int gate,
                        ColonneSpectre& raw, uint16_t resolutionCode = 5) {
  uint8_t block[sim::kLocalBlockSize];
  sim::buildColumnBlock(gen, cmd, column, std::nullopt, block);
  return spectrumOf(block, spectrumTag(gate), raw, resolutionCode);
}

// The displayed values of a processed column's forward flow: the bins under
// its envelope, a few bins clear of the zero line and of the envelope edge.
inline void addForwardFlow(const ColonneSpectre& col, int8_t baseline, std::vector<int>& flow) {
  const int z = zeroLineBin(baseline);
  const int height = col.w(colw::kFwdHeight);
  for (int k = 3; k < height - 3 && z + k < 256; ++k) flow.push_back(col.bins[z + k]);
}

inline int medianOf(std::vector<int> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace board_testing
