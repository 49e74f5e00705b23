// The probe parameter file "/home/config/paramSonde.cfg": the last settings
// of each probe frequency and the display flags shared by all probes.
#pragma once

#include "diag/exam/proto_records.h"

constexpr const char* FILE_PARAM_SONDE = "/home/config/paramSonde.cfg";

// Section of a probe frequency: "Sonde 1M", "Sonde 4M", "Sonde 8M",
// "Sonde 16M", every other value "Sonde 2M".
const char* sectionOfProbe(int probefrequency);

// Global keys and the five probe sections into CurrentParamSpectre and the
// probe records (the TO record is not read). -1 when the file does not open,
// else 1.
int readParamProbeInFile();
// The record's section and the global keys, into the one file the reader
// opens; the file and its folder are created when missing. A file that
// cannot be written is reported on stderr and left as it was.
void writeParamProbeInFile(const ParamDop* record);
// Keeps the record as its probe's current settings and writes the file.
void saveParamCurrentProbe(const ParamDop* record);
// The record's gain from its probe section (default 7); -1 when the file does
// not open (gain unchanged), else 1.
int readGainValueInFile(ParamDop* record);
