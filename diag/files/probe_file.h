// The probe parameter file "/home/config/paramSonde.cfg": the last settings
// of each probe frequency and the display flags shared by all probes.
#pragma once

#include "common/records/proto_records.h"

struct Exam;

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

// The current vessel's gain and baseline shift from its probe's record in
// use (gainValue, current_decalage), with the gain table.
void initParamGlobal(Exam* exam);
// The current vessel takes the record of the probe paramSonde.cfg names
// (2 MHz without the file), its default power and the gain table.
void initCurrentProbe(Exam* exam);
// The probe's default power of paramSonde.cfg into the record (kept without
// the file).
void initCurrentPowerHP(ParamDop* param);
