/*
 * Serialises one column: the command state, and a fault if given, decide which records exist, the
 * sound length is set from the room the others leave, and a Writer then appends each record with
 * data from the signal generator. The header words come last, since the total is known only after
 * the final record.
 */
#include "sim/column_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sim {

namespace {

void put16(uint8_t* out, int off, uint16_t v) {
  out[off] = static_cast<uint8_t>(v);
  out[off + 1] = static_cast<uint8_t>(v >> 8);
}

struct Writer {
  uint8_t* out;
  int off = 4;
  int lastRecord = 4;
  // Writes the record header and returns where its data goes; the caller must fill exactly size
  // bytes. lastRecord keeps the header's offset for the Truncated fault.
  uint8_t* record(uint16_t tag, int size) {
    lastRecord = off;
    put16(out, off, tag);
    put16(out, off + 2, static_cast<uint16_t>(size));
    uint8_t* data = out + off + 4;
    off += 4 + size;
    return data;
  }
};

}  // namespace

// A byte of 0 counts as 250 (2000 Hz), here as in soundPairsOf, so that neither divides by zero.
double sampleRateOf(uint8_t prf) { return 500000.0 / (prf ? prf : 250); }

int soundPairsOf(uint8_t prf, int64_t column) {
  // 500 kHz / prf pairs a second, 2500 / prf a column: whole numbers only.
  const int64_t divisor = prf ? prf : 250;
  const int64_t c = column < 0 ? 0 : column;
  // Each running total is rounded down before subtracting, so the fraction carries over: for prf
  // 128, column 0 gives 19 - 0 and column 1 gives 39 - 19 = 20.
  return static_cast<int>(2500 * (c + 1) / divisor - 2500 * c / divisor);
}

Acquisition acquisitionOf(const CommandState& cmd, int gate) {
  static const double kWallFilterHz[4] = {0, 60, 120, 250};
  const ChannelState& ch = cmd.channels[gate & 3];
  // Gates 2u and 2u + 1 belong to unit u; the masks keep the indexes inside the arrays. A power of
  // 0 counts as 1 below, as it has no finite logarithm.
  const UnitState& u = cmd.units[(gate >> 1) & 1];
  Acquisition a;
  a.resolutionHz = sampleRateOf(cmd.prf) / 256;
  // 2 dB a board gain step; the emission power only 2 dB a decade of
  // milliwatts (5 mW: -9 dB, 120 mW: -6.2 dB): the receiver keeps the echo's
  // level, so that both programs' default powers show the flow where their
  // display gain expects it.
  a.levelDb = 2.0 * (ch.gain - 7) + 2.0 * std::log10(std::max<int>(u.power, 1) / 5.0) - 9.0;
  a.wallFilterHz = kWallFilterHz[ch.filter & 3];
  return a;
}

BlockInfo buildColumnBlock(SignalGenerator& gen, const CommandState& cmd, int64_t column,
                           std::optional<BlockFaultKind> fault, uint8_t* out) {
  std::memset(out, 0, kLocalBlockSize);
  BlockInfo info;
  bool unitOn[2] = {cmd.units[0].probeCode != 0, cmd.units[1].probeCode != 0};
  bool modeM[2] = {cmd.units[0].modeM != 0, cmd.units[1].modeM != 0};
  bool sound[2] = {unitOn[0] && cmd.soundTrack != 0, unitOn[1] && cmd.soundTrack != 0};
  int soundBytesFault = 0;
  // These faults deform a record of unit 0, so that unit is switched on whatever the command state
  // says.
  if (fault == BlockFaultKind::Spectrum255 || fault == BlockFaultKind::ModeM31 ||
      fault == BlockFaultKind::Sound511 || fault == BlockFaultKind::Sound512)
    unitOn[0] = true;
  if (fault == BlockFaultKind::ModeM31) modeM[0] = true;
  if (fault == BlockFaultKind::Sound511 || fault == BlockFaultKind::Sound512) {
    soundBytesFault = fault == BlockFaultKind::Sound511 ? 511 : 512;
    sound[0] = true;
    sound[1] = false;
  }

  // Fixed part, then what is left for the sound records.
  int fixed = 4 + 4 + 16;
  int nSound = 0;
  for (int u = 0; u < 2; ++u) {
    if (!unitOn[u]) continue;
    // A spectrum takes 4 + 256 bytes, an M-mode record 4 + 32: two full units come to 24 + 2 * 556
    // = 1136.
    fixed += 260 * (cmd.units[u].gates >= 2 ? 2 : 1) + (modeM[u] ? 36 : 0);
    if (sound[u]) ++nSound;
  }
  const double rate = sampleRateOf(cmd.prf);
  info.soundWanted = std::min(kMaxSoundPairs, soundPairsOf(cmd.prf, column));
  int pairs = info.soundWanted;
  if (nSound > 0 && soundBytesFault == 0) {
    // A pair takes 4 bytes. Two full units leave (2020 - 1136 - 8) / 8 = 109 pairs each, so the
    // 125 wanted at prf 20 are cut.
    int room = (kBlockBudget - fixed - 4 * nSound) / (4 * nSound);
    if (room < pairs) {
      pairs = std::max(0, room);
      info.soundCapped = true;
    }
  }

  Writer w{out};
  int16_t analog[8];
  gen.analog(column, analog);
  std::memcpy(w.record(kTagAnalog, 16), analog, 16);
  for (int u = 0; u < 2; ++u) {
    if (!unitOn[u]) continue;
    const bool first = u == 0;
    int size0 = fault == BlockFaultKind::Spectrum255 && first ? 255 : 256;
    uint8_t bins[256];
    gen.spectrum(2 * u, column, acquisitionOf(cmd, 2 * u), bins);
    std::memcpy(w.record(static_cast<uint16_t>(kTagSpectrum0 | u), size0), bins, size0);
    if (cmd.units[u].gates >= 2) {
      gen.spectrum(2 * u + 1, column, acquisitionOf(cmd, 2 * u + 1), bins);
      std::memcpy(w.record(static_cast<uint16_t>(kTagSpectrum1 | u), 256), bins, 256);
    }
    if (modeM[u]) {
      uint8_t m[32];
      gen.mmode(u, column, acquisitionOf(cmd, 2 * u), m);
      int size = fault == BlockFaultKind::ModeM31 && first ? 31 : 32;
      std::memcpy(w.record(static_cast<uint16_t>(kTagModeM | u), size), m, size);
    }
    if (sound[u]) {
      int16_t iq[2 * 128 + 2] = {};
      int bytes = soundBytesFault ? soundBytesFault : 4 * pairs;
      // Rounded up so that 511 bytes still have 128 generated pairs to copy from; soundPairs then
      // counts the 127 whole ones.
      int n = std::min(128, (bytes + 3) / 4);
      gen.sound(u, column, rate, acquisitionOf(cmd, 2 * u), n, iq);
      std::memcpy(w.record(static_cast<uint16_t>(kTagSound | u), bytes), iq, bytes);
      info.soundPairs[u] = bytes / 4;
    }
  }
  int total = w.off;
  if (fault == BlockFaultKind::Truncated) {
    int lastSize = out[w.lastRecord + 2] | (out[w.lastRecord + 3] << 8);
    // Ends the block halfway through the last record's data while its header keeps the full size.
    // With the analog record alone the total is 4 + 4 + 8 = 16.
    total = w.lastRecord + 4 + lastSize / 2;
    std::memset(out + total, 0, kLocalBlockSize - total);
  }
  put16(out, 0, static_cast<uint16_t>(column));
  // Total2049 alters this word alone; info.total keeps the real length.
  put16(out, 2, static_cast<uint16_t>(fault == BlockFaultKind::Total2049 ? 2049 : total));
  info.total = static_cast<uint16_t>(total);
  return info;
}

}  // namespace sim
