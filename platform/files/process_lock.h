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
  Unavailable,    // the lock file can be neither made nor opened
};

// Takes the lock of the file `path` (already mapped into the device root;
// the file and its folder are made when missing) without waiting. The
// descriptor stays open for the life of the process and is closed in the
// programs it starts.
ProcessLock holdProcessLock(const std::string& path);

}  // namespace platform
