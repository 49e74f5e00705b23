// Two further forms of a 256-bin column used for drawing: the half-height
// column and the high-speed compaction of tcddiag.
#pragma once
#include <cstdint>

// destination[k] = source[2k], k = 0..127.
void setColonneSpectre128(const uint8_t* source, uint8_t* destination);

// Pairs of bins are averaged into 128 bins and laid into the cleared column
// around bin 64 by the position p (p = 64: bins 64..191). Writes that
// would fall outside the column are dropped.
void computeBuffSpectreHS(uint8_t* column, int p);
