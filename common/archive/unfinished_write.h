// Whether a temporary file left by a killed write is an examination file's:
// such a file begins with its version word and its card, and the card names
// the examination (the file that was to be written).
#pragma once
#include <string>

// True when the file at `path` (already mapped into the device root) is
// cut before its card, or its card names `name`; a user's own file of that
// name holds no such card.
bool isUnfinishedExamFile(const std::string& path, const std::string& name);
