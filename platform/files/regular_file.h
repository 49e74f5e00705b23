// The one way device files are opened for reading. A file on the device
// root may be anything a key or a hand put there: a FIFO or a device node
// opened for reading would block the program for good, a folder reads as
// nothing, and an endless file never ends. So the file is opened without
// blocking, anything but a regular file is refused with a message, and so
// is a file larger than the caller's bound.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

namespace platform {

// No bound beyond what the file system holds (recordings, archives).
constexpr off_t kAnySize = -1;
// The bound of settings and list files.
constexpr off_t kMaxSettingsFile = 16 * 1024 * 1024;

// Opens `path` (already mapped into the device root) for reading. Returns
// the descriptor, or -1 with errno set: ENOENT and the like as open gives
// them (no message), EINVAL for what is not a regular file and EFBIG for a
// file past `maxBytes` (both with a message on stderr naming the path).
int openRegularFile(const std::string& path, off_t maxBytes = kAnySize);

// The same as a stream opened "rb"; nullptr with errno set as above.
FILE* fopenRegularFile(const std::string& path, off_t maxBytes = kAnySize);

// Reads the whole file into `out`, never more than `maxBytes` and one byte
// (a file that grows past its bound while read is refused there, with
// EFBIG). False with errno set.
bool readRegularFile(const std::string& path, std::string& out, off_t maxBytes = kMaxSettingsFile);

}  // namespace platform
