// The M-mode settings an M-mode column was acquired with (the 7 bytes after
// its 32 data bytes: M, Md, M-mode gain, gate depth twice, gate, power), back
// into the display parameters and the vessel's record.
#pragma once
#include <cstdint>

#include "common/records/proto_records.h"

// Md, M-mode gain, depth, gate and power of the column into
// CurrentParamSpectre and the record; the column's M. -1 without a column.
int recupParamModeM(const uint8_t* column, ParamDop* param);
