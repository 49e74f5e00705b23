// The column block the board transfers by DMA every 5 ms: a 16-bit word the
// host does not interpret (here the column number), the 16-bit total size,
// then tagged records: 0x1000 analog inputs, and per configured unit u
// 0x20uu and 0x21uu 256-bin spectra, 0x30uu M-mode (32 bytes), 0x40uu I/Q
// sound. Never more than 2020 bytes: the sound records are shortened to fit.
#pragma once
#include <cstdint>
#include <optional>

#include "sim/board_state.h"
#include "sim/signal_generator.h"

namespace sim {

constexpr uint16_t kTagAnalog = 0x1000;
constexpr uint16_t kTagSpectrum0 = 0x2000;
constexpr uint16_t kTagSpectrum1 = 0x2100;
constexpr uint16_t kTagModeM = 0x3000;
constexpr uint16_t kTagSound = 0x4000;
constexpr int kBlockBudget = 2020;
constexpr int kMaxSoundPairs = 127;  // a sound record stays below 512 bytes

struct BlockInfo {
  uint16_t total = 0;
  int soundPairs[2] = {0, 0};
  int soundWanted = 0;  // pairs per unit sampled in this column (soundPairsOf)
  bool soundCapped = false;
};

// Sampling rate of the board for a pulse-repetition byte (500 kHz divided).
double sampleRateOf(uint8_t prf);
// I/Q pairs the board samples during column `column` (5 ms) at that rate: the
// whole pairs sampled by the column's end less those by its start, so that a
// rate of 19.53 pairs a column gives 19 and 20 in turn and the sound lasts as
// long as the columns.
int soundPairsOf(uint8_t prf, int64_t column);
Acquisition acquisitionOf(const CommandState& cmd, int gate);

// Writes the block of the column into out (kLocalBlockSize bytes, zeroed past
// the total), with the fault's malformation when one is given.
BlockInfo buildColumnBlock(SignalGenerator& gen, const CommandState& cmd, int64_t column,
                           std::optional<BlockFaultKind> fault, uint8_t* out);

}  // namespace sim
