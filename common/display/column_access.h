// The tracers read the column-pointer tables of both programs: tcdmonitor's
// rings hold ColonneSpectre pointers, tcddiag's raw 320-byte columns of the
// same layout.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

namespace display {

inline const ColonneSpectre* asColumn(const ColonneSpectre* p) { return p; }
inline const ColonneSpectre* asColumn(const uint8_t* p) {
  return reinterpret_cast<const ColonneSpectre*>(p);
}

// Column c of a table of `length`, or nullptr when c is outside it or unset.
template <class ColumnPtr>
const ColonneSpectre* columnAt(ColumnPtr const* table, int length, int c) {
  if (c < 0 || c >= length || table[c] == nullptr) return nullptr;
  return asColumn(table[c]);
}

}  // namespace display
