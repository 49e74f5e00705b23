// The protocol list "/home/config/listProto" as records ("name|path" a
// line) and the changes tcdhome makes to it and to the configuration
// folders: delete an entry with its file, add an imported one.
#pragma once
#include <string>
#include <vector>

// Longest protocol name kept from a list line.
constexpr size_t MAX_NAME_PROTO_LOCAL = 50;

// Folder of the diagnostic protocols: every listed path names a file in it.
constexpr const char* DIR_PROTO = "/home/proto/";

// One line of the list. `name` is cut to 50 characters; `raw` is the line
// as stored (without its line feed), kept when the file is rewritten.
struct ProtoLine {
  std::string name;
  std::string path;
  std::string raw;
  bool listed = false;   // a name before a "|" and a protocol path: an entry of the home list
  bool refused = false;  // a name before a "|" but a path outside the protocol folder
};

// True for "/home/proto/<plain file name>": the only files a list line may
// name, since tcdhome deletes and overwrites them.
bool protoPathAllowed(const std::string& path);
// The line parsed; a line naming another file is refused, never listed.
ProtoLine parseProtoLine(std::string raw);

// Every line of the list file; false when it cannot be opened. A refused
// line is reported on the console with its number and text.
bool readProtoLines(std::vector<ProtoLine>& lines);
// The listed entry at a 0-based list position; false when there is none.
bool protoEntryAt(int index, ProtoLine& entry);
// The listed entry named `name`; false when none.
bool findProtoEntry(const std::string& name, ProtoLine& entry);
// A name that can go into a list line: 1 to 50 characters, no "|", no
// line break.
bool protoNameStorable(const std::string& name);

// Result of the list changes.
enum ProtoListResult { PROTO_LIST_OK = 0, PROTO_LIST_MISSING = -1, PROTO_LIST_WRITE_FAILED = -2 };

// Deletes the entry at a 0-based list position and its protocol file. The
// shortened list is written whole and renamed into place first, so that a
// failure never leaves a listed protocol without its file.
ProtoListResult delProtoList(int index);
// Appends "name|path" to the list (written whole, renamed into place).
ProtoListResult appendProtoLine(const std::string& name, const std::string& path);
// Deletes "%s/%s" (list directory, name); false when it could not.
bool delConfigList(const char* dir, const char* name);
