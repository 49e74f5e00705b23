// A lock that one process at a time holds on a device root, for as long as
// it runs: an exclusive lock on a lock file, which the kernel lets go of
// when the process ends however it ends, so that a killed program never
// leaves the lock held (the file it leaves behind holds no lock).
#pragma once
#include <string>

namespace platform {

enum class ProcessLock {
  Held,           // this process holds it now, until it ends
  HeldElsewhere,  // another process holds it
  Unavailable,    // the root cannot be written and holds no lock file: nothing can be made
  Unusable,       // the lock file or a folder on its way is damaged (a file in a folder's
                  // place, a symbolic link, a folder in the file's place, ...)
};

struct ProcessLockOutcome {
  ProcessLock state;
  // Unavailable and Unusable: the device path where it failed ("/tmp") and
  // why, in words a user reads ("not a directory").
  std::string where, why;
};

// Takes the lock of the file `file` (a device path, "/tmp/x.lock") inside
// the device root `root` without waiting. Below the root no symbolic link
// is ever followed: a link in the way would put the lock, or the folders
// made for it, outside the root, or let two processes lock two files. The
// folders and the file are made when missing. The descriptor stays open
// for the life of the process and is closed in the programs it starts.
ProcessLockOutcome holdProcessLock(const std::string& root, const std::string& file);

}  // namespace platform
