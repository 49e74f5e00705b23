// The contrast ratio of two colours, as legibility rules measure it: the
// programs choose text colours by it and the screenshot checks verify them.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Contrast ratio (1 to 21) of two 0xRRGGBB colours, from their relative
// luminances; 4.5 is the least that normal text needs.
inline double contrastRatio(uint32_t a, uint32_t b) {
  auto luminance = [](uint32_t c) {
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(((c >> 16) & 255) / 255.0) + 0.7152 * lin(((c >> 8) & 255) / 255.0) +
           0.0722 * lin((c & 255) / 255.0);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever reads better on `fill`.
inline uint32_t readableInkOn(uint32_t fill) {
  return contrastRatio(0xFFFFFF, fill) >= contrastRatio(0x000000, fill) ? 0xFFFFFF : 0x000000;
}
