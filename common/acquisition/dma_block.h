// The per-column block the board writes by DMA: a 16-bit word we ignore, the
// 16-bit total size, then tagged records (u16 tag, u16 size, data). Parsing is
// kept free of the rings so the monitoring and the diagnostic programs share
// it and tests can feed it any byte pattern.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dma {

constexpr int kBlockBufferSize = 2048;   // the DMA buffer, and the largest total
constexpr int kAnalogRowBytes = 16;      // 8 signed 16-bit inputs
constexpr int kSpectrumBytes = 256;
constexpr int kModeMBytes = 32;
constexpr int kSoundLimitBytes = 512;    // records of this size or more are skipped
constexpr int kMaxUnits = 2;

// Record tags, compared on the high byte; the low byte (unit) is not checked.
constexpr uint16_t kTagAnalog = 0x1000;
constexpr uint16_t kTagSpectrum0 = 0x2000;
constexpr uint16_t kTagSpectrum1 = 0x2100;
constexpr uint16_t kTagModeM = 0x3000;
constexpr uint16_t kTagSound = 0x4000;

struct Record {
  const uint8_t* data = nullptr;  // null: absent or refused
  uint16_t size = 0;
  bool present() const { return data != nullptr; }
};

enum class Fault : uint8_t {
  TotalTooLarge,   // total above 2048: nothing parsed
  Spectrum0Size,   // 0x20xx not 256 bytes
  Spectrum1Size,   // 0x21xx not 256 bytes
  ModeMSize,       // 0x30xx not 32 bytes
  Truncated,       // a record header or its data would pass the total
};

struct FaultNote {
  Fault kind;
  int value;  // the offending size (or offset for Truncated)
};

// What one block holds, as views into the block's bytes.
struct ColumnView {
  uint16_t total = 0;
  bool refused = false;
  Record analog;                     // size clamped to kAnalogRowBytes
  Record spectrum[kMaxUnits][2];     // [unit][gate of the unit], 256 bytes each
  Record modeM[kMaxUnits];           // 32 bytes each
  Record sound[kMaxUnits];           // under 512 bytes
  FaultNote faults[8];
  int nbFaults = 0;
};

// Parses a block of `length` readable bytes (normally the 2048-byte DMA
// buffer) for `nbUnits` Doppler units (1 unilateral, 2 bilateral). Never
// reads past min(total, length, 2048).
ColumnView parseColumnBlock(const uint8_t* block, size_t length, int nbUnits);

// Prints the console diagnostics for the faults of a parsed block.
void printFaults(const ColumnView& view);

}  // namespace dma
