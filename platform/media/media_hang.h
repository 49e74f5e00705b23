// Media that hang, simulated over the device root. A fixture lists path
// prefixes (device paths, one a line) in the hang file of a medium's driver
// ("/var/media/hang.usb", "/var/media/hang.net"). A file-system call made
// through mediaGate on a path under a listed prefix blocks until the file is
// gone (the stand-ins of the driver kill or restart remove it) or the test
// lets every hang go; the call then fails with EIO, as a call whose driver
// died under it does.
#pragma once
#include <string>

namespace platform {

// The folder of the simulated media's own state in the device root.
constexpr const char* kMediaStateDir = "/var/media";

// Adds `path` to the hang file of `driver` ("usb", "net").
void hangMedium(const std::string& driver, const std::string& path);
// The driver was killed or restarted: its hang file goes.
void endMediumHangs(const std::string& driver);

// 0 when no hang covers `path`; otherwise blocks, then -1 with errno EIO.
int mediaGate(const std::string& path);
// access() of a device path, through the gate.
int mediaAccess(const std::string& path, int mode);

// How many calls of this process wait in the gate now.
int mediaCallsBlocked();
// Ends every wait of this process and returns once none is left inside
// (end of a test: no thread stays blocked behind it).
void releaseMediaHangs();

}  // namespace platform
