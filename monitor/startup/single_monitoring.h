// One monitoring at a time on a device root: two would share the restore
// copy, the live buffer folder and the page-picture temporaries, and each
// would spoil the other's files.
#pragma once

// The file whose lock marks a running tcdmonitor. The lock goes with the
// process that holds it, so a killed tcdmonitor never refuses the next.
constexpr const char* kMonitoringLock = "/tmp/tcdmonitor.lock";

// Called at start, before the board, the keyboard controller or any file
// is touched: takes the lock, or, when another tcdmonitor holds it or the
// lock cannot be trusted (a file in place of "/tmp", a symbolic link on
// the lock's way), tells the user why and returns true (the caller then
// ends). On a root where nothing can be made (read-only) and no lock file
// is, nothing is refused: the console says so.
bool refuseSecondMonitoring();
