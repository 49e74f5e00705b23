// Per-probe Doppler settings of tcddiag: the built-in records DefaultPen*
// and the records in use CurrentPen* (filled from the built-in ones at start,
// then from the probe parameter file).
#pragma once
#include "diag/proto_records.h"

extern const ParamDop DefaultPen1M, DefaultPen2M, DefaultPen4M, DefaultPen8M, DefaultPen16M, DefaultPenTO;
extern ParamDop CurrentPen1M, CurrentPen2M, CurrentPen4M, CurrentPen8M, CurrentPen16M, CurrentPenTO;

// Copies each built-in record into its record in use.
void initCurrentPenRecords();
// The record in use of a probe frequency: 1, 4, 8, 16, else 2 MHz.
ParamDop* currentPenOf(int probefrequency);
// mode_hs = 1 when resolcode is below 3, else 0.
ParamDop* initModeHS(ParamDop* param);
