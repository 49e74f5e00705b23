// One monitoring at a time on a device root: two would share the restore
// copy, the live buffer folder and the page-picture temporaries, and each
// would spoil the other's files.
#pragma once

// The file whose lock marks a running tcdmonitor. The lock goes with the
// process that holds it, so a killed tcdmonitor never refuses the next.
constexpr const char* kMonitoringLock = "/tmp/tcdmonitor.lock";

// Called at start, before the board, the keyboard controller or any file
// is touched: takes the lock, or, when another tcdmonitor holds it, tells
// the user and returns true (the caller then ends). A lock file that can
// be neither made nor opened (a read-only root) refuses nothing.
bool refuseSecondMonitoring();
