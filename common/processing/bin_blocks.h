// Spectral bins sixteen at a time, in vectors of the hardware's width, for
// the measures every column takes of its bins. All of it is whole numbers,
// so the lanes give exactly what the measures give bin by bin.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>

namespace bin_blocks {

using Bytes = uint8_t __attribute__((vector_size(16)));
using Pairs = uint16_t __attribute__((vector_size(16)));  // a bin pair a lane: even bin low
using Quads = uint32_t __attribute__((vector_size(16)));  // two 16-bit values a lane

inline constexpr Bytes kBinInBlock = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

inline Bytes loadBlock(const uint8_t* s, int b) {
  Bytes v;
  std::memcpy(&v, s + b, sizeof v);
  return v;
}

// Bins [first, last] of a column, 0 <= first <= last <= 255: the mask of the
// 16-bin block from bin b is where bin - first, wrapping, is at most
// last - first.
struct BinRange {
  Bytes first, span;
  BinRange(int f, int l) : first(Bytes{} + uint8_t(f)), span(Bytes{} + uint8_t(l - f)) {}
  Bytes mask(int b) const { return Bytes((kBinInBlock + uint8_t(b) - first) <= span); }
};

// The 16 bins of v as 8 lanes of bin pairs (a lane holds at most 16 blocks x
// 2 bins x 255).
inline Pairs pairSums(Bytes v) {
  const Pairs w = Pairs(v);
  return (w & 0xFF) + (w >> 8);
}

inline int lanesSum(Pairs p) {
  int r = 0;
  for (int k = 0; k < 8; ++k) r += p[k];
  return r;
}

struct BinStats {
  int maxBin = 0, sum = 0;
};

// Largest bin and sum of the bins [first, last] (none: 0 and 0).
inline BinStats binStats(const uint8_t* s, int first, int last) {
  BinStats r;
  if (first > last) return r;
  const BinRange range(first, last);
  Bytes top{};
  Pairs sum{};
  for (int b = first & ~15; b <= last; b += 16) {
    const Bytes v = loadBlock(s, b) & range.mask(b);
    top = top > v ? top : v;
    sum += pairSums(v);
  }
  for (int k = 0; k < 16; ++k) r.maxBin = top[k] > r.maxBin ? top[k] : r.maxBin;
  r.sum = lanesSum(sum);
  return r;
}

// Smallest bin of the bins [first, last] (none: 255).
inline int lowestBin(const uint8_t* s, int first, int last) {
  if (first > last) return 255;
  const BinRange range(first, last);
  Bytes low = Bytes{} + uint8_t(255);
  for (int b = first & ~15; b <= last; b += 16) {
    // Bins outside the range read 255: they never are the lowest.
    const Bytes v = loadBlock(s, b) | ~range.mask(b);
    low = low < v ? low : v;
  }
  int r = 255;
  for (int k = 0; k < 16; ++k) r = low[k] < r ? low[k] : r;
  return r;
}

// The least whole bin value above t (256: none; a NaN: none).
inline int wholeAbove(float t) {
  if (!(t == t)) return 256;
  const float f = std::floor(t);
  return f < 0.0f ? 0 : f >= 255.0f ? 256 : int(f) + 1;
}

struct CountSum {
  int count = 0, sum = 0;
};

// How many of the bins [first, last] are at least `above` (0..256), and their sum.
inline CountSum countAtLeast(const uint8_t* s, int first, int last, int above) {
  CountSum r;
  if (first > last || above > 255) return r;
  const BinRange range(first, last);
  const Bytes limit = Bytes{} + uint8_t(above);
  Pairs count{}, sum{};
  for (int b = first & ~15; b <= last; b += 16) {
    const Bytes v = loadBlock(s, b);
    const Bytes hit = Bytes(v >= limit) & range.mask(b);
    count += pairSums(hit & 1);
    sum += pairSums(v & hit);
  }
  r.count = lanesSum(count);
  r.sum = lanesSum(sum);
  return r;
}

}  // namespace bin_blocks
