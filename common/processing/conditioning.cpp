#include "common/processing/conditioning.h"

#include <cstring>

void reverseBuffSpectre(const uint8_t* source, uint8_t* destination) {
  for (int i = 0; i < 256; ++i) destination[i] = source[255 - i];
}

void setColonneSpectre256(uint8_t* destination, const uint8_t* source, int8_t baseline) {
  const int b = baseline;
  const int s = b <= 64 ? 2 * b : 2 * b - 256;
  uint8_t scratch[256] = {};
  // Indices are checked one by one: baseline 64 would read source[-1] (it
  // takes source[255], the bin the board puts just below bin 0), and a
  // negative baseline, which no gate record holds, must not write outside.
  for (int k = 0; k <= s + 127 && k < 256; ++k) {
    int from = 127 - s + k;
    if (from == -1) from = 255;
    if (from >= 0 && from < 256) scratch[k] = source[from];
  }
  if (s + 128 < 256) {
    for (int k = s + 128, from = 0; k < 256; ++k, ++from)
      if (k >= 0 && from < 256) scratch[k] = source[from];
  }
  std::memcpy(destination, scratch, 256);
}

void correctionSpectre(uint8_t* column, const uint8_t* table) {
  for (int i = 0; i < 256; ++i) column[i] = table[column[i]];
}

void setSmoothingSpectrum(const uint8_t* input, uint8_t* output) {
  uint8_t out[256];
  int sum = 0;
  for (int i = 1; i <= 7; ++i) sum += input[i];  // window of bin 4: 1..7
  for (int c = 4; c <= 252; ++c) {
    out[c] = uint8_t(sum / 7);
    if (c < 252) sum += input[c + 4] - input[c - 3];
  }
  out[0] = out[1] = out[2] = out[3] = 0;
  out[253] = out[254] = out[255] = 0;
  std::memcpy(output, out, 256);
}

void setSmoothingBackground(uint8_t* column, const uint8_t* smoothed, int fwdHeight, int revHeight,
                            int zero) {
  const int top = fwdHeight + zero;
  if (top < 256)
    for (int i = top < 0 ? 0 : top; i < 256; ++i) column[i] = smoothed[i];
  const int bottom = zero - revHeight;
  if (bottom > 0)
    for (int i = 0; i < bottom && i < 256; ++i) column[i] = smoothed[i];
}
