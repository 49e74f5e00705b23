// The per-column result row kept while recording (ring `SaveCalcul`): the
// derived words of a processed column that trends, replay and exports need
// when the full spectra are not stored.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

struct CalculRecord {
  uint16_t w[21];     // column words in the order of kCalculRecordWords
  uint16_t reserved;  // never written
};
static_assert(sizeof(CalculRecord) == 44);

// Column word stored in row word i.
inline constexpr int kCalculRecordWords[21] = {129, 130, 134, 132, 133, 136, 137,
                                               138, 139, 140, 141, 144, 145, 151,
                                               142, 143, 146, 147, 148, 149, 135};

// Copies the derived words of `column` into `row` (its reserved word is left
// alone). When `ioRow` is given, the column's 8 analog inputs go there too
// (the analog-input module's row of `SaveCalcul_IO`).
void saveBufferCalcul(const ColonneSpectre& column, CalculRecord& row, int16_t* ioRow = nullptr);
