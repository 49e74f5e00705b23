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

// dst[i] = src[i] for i < n, 16 bytes at a time (the last 16 overlapping
// the ones before): a copy of a varying length otherwise starts slowly.
void copyRun(uint8_t* dst, const uint8_t* src, int n) {
  if (n < 16) {
    for (int i = 0; i < n; ++i) dst[i] = src[i];
    return;
  }
  for (int i = 0; i + 16 <= n; i += 16) std::memcpy(dst + i, src + i, 16);
  std::memcpy(dst + n - 16, src + n - 16, 16);
}

// out[i] = table[c[first + i]] for i < n (no table: c[first + i]), where c
// is the board's column, reversed when `invert`, and untabled[i] = c[first +
// i] when asked: read in place, not copied first (the lookup is the
// conditioning's main cost, 256 a column).
void takeRun(const uint8_t* raw, bool invert, int first, int n, const uint8_t* table, uint8_t* out,
             uint8_t* untabled) {
  if (!invert) {
    const uint8_t* c = raw + first;
    if (untabled) copyRun(untabled, c, n);
    if (!table) {
      copyRun(out, c, n);
      return;
    }
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i) out[i] = table[c[i]];
    return;
  }
  const uint8_t* c = raw + 255 - first;  // c[-i] is the reversed column's bin first + i
  if (untabled)
    for (int i = 0; i < n; ++i) untabled[i] = c[-i];
  if (!table) {
    for (int i = 0; i < n; ++i) out[i] = c[-i];
    return;
  }
#pragma GCC unroll 8
  for (int i = 0; i < n; ++i) out[i] = table[c[-i]];
}

}  // namespace

void conditionColumn(const uint8_t* raw, bool invert, int8_t baseline, const uint8_t* table, uint8_t* out,
                     uint8_t* untabled) {
  const int b = baseline;
  const int s = b <= 64 ? 2 * b : 2 * b - 256;
  if (s < -127) {  // a negative baseline, which no gate record holds: step by step
    uint8_t column[256];
    if (invert)
      reverseBuffSpectre(raw, column);
    else
      std::memcpy(column, raw, 256);
    column[127] = column[128] = column[129] = 0;
    setColonneSpectre256(out, column, baseline);
    if (untabled) std::memcpy(untabled, out, 256);
    if (table) correctionSpectre(out, table);
    return;
  }
  // The rotation takes bins 0..254 round from `start` on, bin 0 again after
  // bin 254; baseline 64 puts bin 255, the bin the board puts just below bin
  // 0, first.
  auto clear = [&](int k) {
    out[k] = table ? table[0] : 0;
    if (untabled) untabled[k] = 0;
  };
  if (s == 128) {
    takeRun(raw, invert, 255, 1, table, out, untabled);
    takeRun(raw, invert, 0, 255, table, out + 1, untabled ? untabled + 1 : nullptr);
    for (int bin = 127; bin <= 129; ++bin) clear(bin + 1);
    return;
  }
  const int start = 127 - s;  // 0..254
  const int head = 255 - start;
  takeRun(raw, invert, start, head, table, out, untabled);
  takeRun(raw, invert, 0, start + 1, table, out + head, untabled ? untabled + head : nullptr);
  // The zero-frequency bins 127..129 are cleared where they landed (the
  // first bin taken lands twice, at 0 and 255).
  for (int bin = 127; bin <= 129; ++bin) {
    clear((bin - start + 255) % 255);
    if (bin == start) clear(255);
  }
}

// Made twice, and the processor's widest vectors taken where it has them:
// the smoothing is the column's costliest step after the table lookups, and
// twice the lanes halve it. Whole numbers: both give the same bins.
__attribute__((target_clones("avx2", "default")))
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

// Made twice as setSmoothingSpectrum: the emboli curve takes it every column.
__attribute__((target_clones("avx2", "default")))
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
  // Bins from the forward envelope's top up and below the reverse one's take
  // the smoothed level.
  const int top = std::clamp(fwdHeight + zero, 0, 256);
  const int bottom = std::clamp(zero - revHeight, 0, 256);
  copyRun(column + top, smoothed + top, 256 - top);
  copyRun(column, smoothed, bottom);
}
