/*
 * Builds display transfer tables as integer ramps, with gain lowering the top bin and the
 * threshold setting the bottom as a share of it.
 */
#include "common/processing/transfer_table.h"

#include <algorithm>

int getSeuilAffineMax(int gain) { return std::min((32 - gain) * 236 / 32 + 20, 255); }

int getSeuilAffineMin(int top, int thresholdPercent) {
  return std::clamp(top * thresholdPercent / 100, 0, std::max(top, 0));
}

namespace {

void fillRamp(uint8_t* table, int bottom, int top) {
  const int span = top - bottom;
  for (int i = 0; i < bottom && i < 256; ++i) table[i] = 0;
  // Both terms are truncated separately, so the ramp starts at exactly 0: from 20 to 138, bin 79
  // gives 170 - 43 = 127.
  for (int i = std::max(bottom, 0); i < top && i < 256; ++i)
    table[i] = uint8_t(i * 254 / span - bottom * 254 / span);
  for (int i = std::max(top, 0); i < 256; ++i) table[i] = 254;
}

}  // namespace

void setParamAffineSpectre(uint8_t* table, int gain, int thresholdPercent) {
  const int top = getSeuilAffineMax(gain);
  const int bottom = std::max(0, top * thresholdPercent / 100);
  if (top <= bottom) return;
  fillRamp(table, bottom, top);
}

void buildTableAffine(uint8_t* table, int min, int max) {
  if (max <= min) return;
  fillRamp(table, min, max);
}
