// A protocol file read and checked whole, as tcddiag reads it to start an
// examination and tcdhome checks it before importing it: the version word,
// the header, then per vessel its record and settings (248 bytes, or 180 in
// older files, converted). Every count is held against the file's size and
// every setting against the ranges the board tables take.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/records/proto_records.h"
#include "platform/files/regular_file.h"

// The most a protocol file may hold, as any settings file.
constexpr off_t kMaxProtocolFile = platform::kMaxSettingsFile;

// One vessel as a protocol holds it: not acquired, its file name, remark
// and links cleared, its settings in the current form.
struct ProtoVesselRecord {
  Vaisseau v;
  ParamDop param;
};

struct ProtoFileRecords {
  ProtoHeader head{};
  std::vector<ProtoVesselRecord> vessels;
};

// Reads a protocol file from the stream's position to its end. False on any
// fault, with a message naming `file` on the console and, in `why`, the
// fault as a user reads it.
bool readProtoRecords(FILE* stream, const char* file, ProtoFileRecords& out, std::string* why = nullptr);

// nullptr when a vessel's settings lie in the ranges the board tables take,
// else the name of the first that does not.
const char* paramDopOutOfRange(const ParamDop& p);
// Converts an older 180-byte settings record into the current form.
void copyOldInstruInNewInstru(const ParamDop_old* old_rec, ParamDop* new_rec);
// Sign-code conversion of a record read from a file whose codes are in the
// older form (direction 0): 2 becomes 1, every other value 0.
void readWriteArchiveDIAG(int direction, ParamDop* rec);
// Defaults of a settings record older than version 2.
void setDefaultOldParamDop(ParamDop* rec);
