#include "common/processing/conditioning.h"

#include <algorithm>
#include <cstring>

void reverseBuffSpectre(const uint8_t* source, uint8_t* destination) {
  for (int i = 0; i < 256; ++i) destination[i] = source[255 - i];
}

void setColonneSpectre256(uint8_t* destination, const uint8_t* source, int8_t baseline) {
  const int b = baseline;
  const int s = b <= 64 ? 2 * b : 2 * b - 256;
  uint8_t scratch[256] = {};
  // Bins k take source[k + off] where that index exists, as two runs:
  // 0 .. s+127 from 127 - s on, then s+128 .. 255 from 0 on. A negative
  // baseline, which no gate record holds, leaves bins it cannot fill at 0.
  auto run = [&](int first, int last, int off) {
    first = std::max({first, 0, -off});
    last = std::min({last, 255, 255 - off});
    if (first <= last) std::memcpy(scratch + first, source + first + off, size_t(last - first + 1));
  };
  run(0, s + 127, 127 - s);
  // Baseline 64 would read source[-1] for bin 0: it takes source[255], the
  // bin the board puts just below bin 0.
  if (s == 128) scratch[0] = source[255];
  run(s + 128, 255, -s - 128);
  std::memcpy(destination, scratch, 256);
}

void correctionSpectre(uint8_t* column, const uint8_t* table) {
  for (int i = 0; i < 256; ++i) column[i] = table[column[i]];
}

namespace {

void takeThrough(const uint8_t* table, const uint8_t* in, uint8_t* out, int n) {
  if (!table)
    std::memcpy(out, in, size_t(n));
  else
    for (int i = 0; i < n; ++i) out[i] = table[in[i]];
}

}  // namespace

void conditionColumn(const uint8_t* raw, bool invert, int8_t baseline, const uint8_t* table, uint8_t* out,
                     uint8_t* untabled) {
  const int b = baseline;
  const int s = b <= 64 ? 2 * b : 2 * b - 256;
  uint8_t twice[512];
  if (invert)
    reverseBuffSpectre(raw, twice);
  else
    std::memcpy(twice, raw, 256);
  twice[127] = twice[128] = twice[129] = 0;
  if (s < -127) {  // a negative baseline, which no gate record holds: step by step
    setColonneSpectre256(out, twice, baseline);
    if (untabled) std::memcpy(untabled, out, 256);
    if (table) correctionSpectre(out, table);
    return;
  }
  // The rotation takes bins 0..254 round from 127 - s on, bin 0 again
  // after bin 254: with those bins twice over it is one run of 256.
  const uint8_t last = twice[255];
  std::memcpy(twice + 255, twice, 255);
  if (s == 128) {  // bin 0 takes bin 255, the bin the board puts just below bin 0
    twice[254] = last;  // so that bins 0..255 are one run from 254 on
    if (untabled) std::memcpy(untabled, twice + 254, 256);
    takeThrough(table, twice + 254, out, 256);
  } else {
    if (untabled) std::memcpy(untabled, twice + 127 - s, 256);
    takeThrough(table, twice + 127 - s, out, 256);
  }
}

void setSmoothingSpectrum(const uint8_t* input, uint8_t* output) {
  // Mean of the 7 bins around each of bins 4..252, written as one sum per
  // bin so that the compiler vectorises it (the running sum it replaces
  // could not be); every bin it reads lies inside the column.
  uint8_t out[256];
  for (int c = 4; c <= 252; ++c) {
    const unsigned sum = unsigned(input[c - 3]) + input[c - 2] + input[c - 1] + input[c] + input[c + 1] +
                         input[c + 2] + input[c + 3];
    out[c] = uint8_t(uint16_t(sum) / 7);
  }
  out[0] = out[1] = out[2] = out[3] = 0;
  out[253] = out[254] = out[255] = 0;
  std::memcpy(output, out, 256);
}

void setSmoothingAboveFloor(const uint8_t* input, uint8_t* output, int floor, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, 255);
  const uint8_t f = uint8_t(std::clamp(floor, 0, 255));
  for (int c = first; c <= last && c < 4; ++c) output[c] = 0;
  for (int c = std::max(first, 253); c <= last; ++c) output[c] = 0;
  const int lo = std::max(first, 4), hi = std::min(last, 252);
  if (lo > hi) return;
  // The levels above the floor of the bins the sums read, then one sum a
  // bin (vectorised, as setSmoothingSpectrum).
  uint8_t above[256];
  for (int i = lo - 3; i <= hi + 3; ++i) above[i] = uint8_t(input[i] > f ? input[i] - f : 0);
  for (int c = lo; c <= hi; ++c) {
    const unsigned sum = unsigned(above[c - 3]) + above[c - 2] + above[c - 1] + above[c] + above[c + 1] +
                         above[c + 2] + above[c + 3];
    output[c] = uint8_t(uint16_t(sum) / 7);
  }
}

void setSmoothingBackground(uint8_t* column, const uint8_t* smoothed, int fwdHeight, int revHeight,
                            int zero) {
  const int top = std::max(fwdHeight + zero, 0);
  if (top < 256) std::memcpy(column + top, smoothed + top, size_t(256 - top));
  const int bottom = std::min(zero - revHeight, 256);
  if (bottom > 0) std::memcpy(column, smoothed, size_t(bottom));
}
