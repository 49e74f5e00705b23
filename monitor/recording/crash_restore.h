// What a restart on the crash-restore archive ("tcdmonitor 2 saveMonitoring")
// can take up, and the restore marker's end once a recording is accounted for.
#pragma once

// True when the crash-restore archive exists and the live buffer directory
// still holds a recording (half-ring files or the ordered ring). After a
// recording saved under its own name its files have moved: nothing is left.
bool restorableRecordingOnDisk();
// The start on the crash-restore archive when nothing is left: says so once
// and returns true (the caller then ends without starting anything).
bool refuseEmptyRestore();
// The crash-restore archive exists but cannot be read: says so once.
void sayRestoreUnreadable();
// Removes the restore marker; a marker that is already gone is fine.
void removeRestoreMarker();
