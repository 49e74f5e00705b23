// File names of an export: what the user may type, and the name a kind
// finally writes (the image, video and sound kinds add their extension).
#pragma once
#include <string>

// true when `name` names a file inside the chosen folder: not blank, no
// "/", not "." or "..", and not starting with "." (an empty stem).
bool exportNameAllowed(const char* name);
// true when `name` holds no character but blanks (or is null).
bool exportNameBlank(const char* name);
// The character that keeps a typed name from naming a file in the chosen
// folder: a "/" anywhere, else a leading "."; '\0' when there is none.
char exportNameRefusedChar(const char* name);
// The final path of `name` in `dir` for an ExportKind: as typed for the text
// kinds; for EXPORT_PREVIEW, EXPORT_VIDEO and EXPORT_SOUND the base name cut
// before its first "." and given ".jpg", ".mpg" or ".wav".
std::string exportFinalPath(const char* dir, const char* name, int kind);
