// The M-mode settings an M-mode column was acquired with (the 7 bytes after
// its 32 data bytes: M, Md, M-mode gain, gate depth twice, gate, power), back
// into the display parameters and the vessel's record; and the transfer
// tables of a stored vessel.
#pragma once
#include <cstdint>

#include "diag/exam/proto_records.h"

// Md, M-mode gain, depth, gate and power of the column into
// CurrentParamSpectre and the record; the column's M. -1 without a column.
int recupParamModeM(const uint8_t* column, ParamDop* param);
// The same from ordered M-mode column c; when that column was taken with
// the module on, the depth, gate and power labels and the module's labels
// are shown again (replay and live display).
void adjustParamModeM(int c);
// The spectrum transfer table from the vessel's gain and noise percentage,
// the M-mode one from its M-mode gain and palette minimum.
void setGainTablesForVessel(const ParamDop* param);
