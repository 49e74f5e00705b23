// The device root: every absolute device path ("/home/...", "/dev/ser1",
// "/tmp/...") keeps its spelling in the code and is mapped here to a folder
// named by TCD_ROOT, so tests and the demo each run on their own tree.
#pragma once
#include <string>

namespace platform {

// The root folder in use: TCD_ROOT when set, else the installed demo root.
std::string deviceRoot();

// Takes a relative TCD_ROOT as the folder it names from the working folder
// at the program's start, and puts that absolute form in the environment:
// links made inside the root, a later change of working folder and the
// programs started from this one all find the same root. Called first thing
// by each program.
void anchorDeviceRoot();

// Maps an absolute device path into the device root; relative paths are
// returned unchanged. Idempotent for paths already inside the root.
std::string devicePath(const std::string& path);

// Whether a file (or folder) stands at the device path.
bool deviceFileExists(const std::string& path);

}  // namespace platform
