// The device root: every absolute device path ("/home/...", "/dev/ser1",
// "/tmp/...") keeps its spelling in the code and is mapped here to a folder
// named by TCD_ROOT, so tests and the demo each run on their own tree.
#pragma once
#include <string>

namespace platform {

// The root folder in use: TCD_ROOT when set, else the installed demo root.
std::string deviceRoot();

// Maps an absolute device path into the device root; relative paths are
// returned unchanged. Idempotent for paths already inside the root.
std::string devicePath(const std::string& path);

// Whether a file (or folder) stands at the device path.
bool deviceFileExists(const std::string& path);

}  // namespace platform
