// Companion columns of the spectral rings, one per acquisition unit (M-mode,
// sound track) or per column (analog inputs), as the intake stores them and
// the buffer files keep them.
#pragma once
#include <cstddef>
#include <cstdint>

// M-mode column of one unit: the 32 bytes of the unit's DMA record, then the
// 7-byte M-mode parameter record of the unit's first gate.
struct ColonneModeM {
  uint8_t data[32];
  uint8_t paramModeM[7];
  uint8_t unused[25];
};
static_assert(sizeof(ColonneModeM) == 64);
static_assert(offsetof(ColonneModeM, paramModeM) == 32);

// Sound-track column of one unit: the record's byte size / 4, then up to 512
// bytes of 16-bit samples as received.
struct ColonneSoundTrack {
  int32_t count;
  uint16_t samples[256];
};
static_assert(sizeof(ColonneSoundTrack) == 516);

// The 8 analog inputs of one column, in input order.
struct ColonneInput {
  int16_t input[8];
};
static_assert(sizeof(ColonneInput) == 16);
