// The lists of the three modes: protocol names from "/home/config/listProto",
// monitoring configurations from "/home/listConfig/" and test configurations
// from "/home/listTestsPhysio/".
#pragma once
#include <string>
#include <vector>

constexpr const char* FILE_LIST_PROTO_HOME = "/home/config/listProto";
constexpr const char* DIR_LIST_CONFIG = "/home/listConfig/";
constexpr const char* DIR_LIST_TESTS_PHYSIO = "/home/listTestsPhysio/";
// Longest protocol name shown, and most directory entries listed.
constexpr int MAX_NAME_PROTO = 31;
constexpr int MAX_LIST_ENTRIES = 98;

// Protocol names of the list file, in file order (each cut to 31
// characters); false when the file cannot be opened.
bool readProtoNames(std::vector<std::string>& names);
// The readable entries of a list directory, in directory order, "." and
// ".." left out by name, at most 98. An entry that cannot be opened is
// reported with `what` ("config" or "test") and left out.
std::vector<std::string> readDirectoryList(const char* dir, const char* what);
// The 1-based list position shown for a saved 0-based index: index + 1
// clamped to the item count; 0 (nothing) for an empty list.
int clampedListPosition(int index, int count);
