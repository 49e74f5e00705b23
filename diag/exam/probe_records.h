// Per-probe Doppler settings of tcddiag: the built-in records DefaultPen*
// and the records in use CurrentPen* (filled from the built-in ones at start,
// then from the probe parameter file).
#pragma once
#include <array>

#include "common/records/proto_records.h"

extern const ParamDop DefaultPen1M, DefaultPen2M, DefaultPen4M, DefaultPen8M, DefaultPen16M, DefaultPenTO;
extern ParamDop CurrentPen1M, CurrentPen2M, CurrentPen4M, CurrentPen8M, CurrentPen16M, CurrentPenTO;

// Display parameters of each probe kind, in the same order.
extern ParamSpectre CurrentSpectre1M, CurrentSpectre2M, CurrentSpectre4M, CurrentSpectre8M, CurrentSpectre16M,
    CurrentSpectreTO;

// Copies each built-in record into its record in use.
void initCurrentPenRecords();
// The six display records, 1M to TO.
std::array<ParamSpectre*, 6> allCurrentSpectre();
// Each probe record in use takes its probe's display parameters.
void copySpectreIntoPenRecords();
// The record in use of a probe frequency: 1, 4, 8, 16, else 2 MHz.
ParamDop* currentPenOf(int probefrequency);
// The probe record of a probe frequency (and kind) for a vessel's settings.
ParamDop* currentPenFor(const ParamDop& p);
// mode_hs = 1 when resolcode is below 3, else 0.
ParamDop* initModeHS(ParamDop* param);
