/*
 * Turns a record's index identifiers into catalogue rows and loads them into the channel's tables.
 */
#include "diag/processing/index_set.h"

#include <cstdint>

#include "common/processing/live_indices.h"
#include "diag/processing/column_processing.h"

int num_filter = 0;

void setindices(ParamDop* param) {
  const ParamDop* p = param ? param : currentParamDop();
  // An identifier of kNbIndices or more becomes -1, so no row outside the catalogue is passed on.
  int32_t rows[kMaxIndexEntries];
  for (int k = 0; k < kMaxIndexEntries; ++k)
    rows[k] = p->indice[k].id < static_cast<uint32_t>(kNbIndices) ? static_cast<int32_t>(p->indice[k].id) : -1;
  setIndices(canalM1.indices, rows, envDiag.filter, num_filter);
}
