/*
 * Copies a column's derived words into its result row by table, analog inputs only on request.
 */
#include "common/processing/calcul_record.h"

void saveBufferCalcul(const ColonneSpectre& column, CalculRecord& row, int16_t* ioRow) {
  for (int i = 0; i < 21; ++i) row.w[i] = column.w(kCalculRecordWords[i]);
  if (ioRow)
    for (int k = 0; k < 8; ++k) ioRow[k] = column.sw(colw::kAnalogFirst + k);
}
