// Protocol files: a version word, the header, then per vessel its record and
// settings (248 bytes, or 180 in older files), and the protocol list that
// names them.
#pragma once
#include <cstdio>
#include <string>

#include "common/archive/proto_reading.h"
#include "diag/exam/proto_model.h"

constexpr const char* FILE_LIST_PROTO = "/home/config/listProto";

// Reads a protocol file into a new examination: every vessel not acquired,
// settings converted to the current form, left and right paired. nullptr on
// any error (message printed, naming `file`), a size that does not match the
// vessel count and a setting out of range included (readProtoRecords).
Exam* loadProto(FILE* stream, const char* file = "protocol file");
// True, with a message naming `file`, when a vessel read from it has a
// setting out of range or an acquired vessel's file name is not a plain name.
bool vesselRecordRefused(const Vessel& vessel, const char* file);
// Writes a protocol file of the examination; 0, or 1 when a write fails.
int saveProto(Exam* exam, FILE* stream);

// Looks the protocol name up in "/home/config/listProto" (lines
// "name|path"). 0 with the device path of the protocol file, -1 when the
// list cannot be read, -2 when no line carries that name.
int findProtoInList(const char* name, std::string& path);
