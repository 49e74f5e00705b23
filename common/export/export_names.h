// File names of an export: what the user may type, and the name a kind
// finally writes (the image, video and sound kinds add their extension).
#pragma once
#include <string>

// true when `name` names a file inside the chosen folder: not blank, no
// "/", not "." or "..", and not starting with "." (an empty stem).
bool exportNameAllowed(const char* name);
// The final path of `name` in `dir` for `kind`: as typed for kinds 1, 2, 5,
// 7 and 8; for 3, 4 and 6 the base name cut before its first "." and given
// ".jpg", ".mpg" or ".wav".
std::string exportFinalPath(const char* dir, const char* name, int kind);
