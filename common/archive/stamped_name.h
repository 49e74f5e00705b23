// Names of new examination files, taken from the local time to the second
// ("<prefix>%y%m%d_%H%M%S"), and the free one of them in an archive folder.
#pragma once
#include <ctime>
#include <string>

// "<prefix>" followed by the local time `when` as "%y%m%d_%H%M%S".
std::string stampedName(const char* prefix, std::time_t when);

// The name of `start` in the archive folder `dir` (device spelling), unless
// the folder holds a file of that name or, with `withFolder`, a folder
// "rep_<name>": a clock set back, or two saves in one second, would then
// write over an earlier examination. The stamp moves on one second at a
// time until the name is free; "" when a whole day of names is taken
// (something else is wrong, and no name is better than one that overwrites).
std::string freeStampedName(const std::string& dir, const char* prefix, std::time_t start, bool withFolder);
