/*
 * Halves a 256-bin column in two ways: one keeps every second bin in a separate buffer, the other
 * averages pairs and rearranges them in place.
 */
#include "common/display/column_forms.h"

#include <cstring>

void setColonneSpectre128(const uint8_t* source, uint8_t* destination) {
  for (int k = 0; k < 128; ++k) destination[k] = source[2 * k];
}

namespace {

// column[to .. to + count - 1] = h[from .. from + count - 1], inside both.
void place(uint8_t* column, const uint8_t* h, int to, int from, int count) {
  for (int k = 0; k < count; ++k)
    if (to + k >= 0 && to + k < 256 && from + k >= 0 && from + k < 128) column[to + k] = h[from + k];
}

}  // namespace

void computeBuffSpectreHS(uint8_t* column, int p) {
  uint8_t h[128];
  // The sum is an int, so 255 + 255 does not wrap. The averages are kept in h because the column
  // is cleared next.
  for (int k = 0; k < 128; ++k) h[k] = uint8_t((column[2 * k] + column[2 * k + 1]) / 2);
  std::memset(column, 0, 256);
  if (p == 64) {
    place(column, h, 64, 0, 128);
  } else if (p > 64) {
    // For p = 74, d is 10: h[0..117] goes to bins 64..181 and the last ten, h[118..127], to bins
    // 54..63.
    const int d = p - 64;
    place(column, h, 64, 0, 128 - d);
    place(column, h, 64 - d, 128 - d, d);
  } else {
    const int e = 64 - p;
    place(column, h, 64 + e, e, 128 - e);
    place(column, h, 191, 0, e);
  }
}
