// Long media operations (listing, deleting, creating folders, copying an
// export) run in the caller while a watchdog thread tests the medium every
// 200 ms with a bounded access; a medium found blocked has its drivers
// killed (network share) or restarted (USB) and the operation reports it.
//
// Watchdog lifecycle: the caller sets copyStatusLib 0, starts the watchdog,
// runs the operation, sets copyStatusLib 1 (under mutexDriverLib) and joins
// the watchdog, on every path. The watchdog ends when it sees 1, or at the
// first failed test (verdict 0) or timed-out test (verdict -1).
#pragma once
#include <pthread.h>

#include "devlib/media_kinds.h"

extern pthread_mutex_t mutexDriverLib;
extern int copyStatusLib;      // 1 once the guarded operation finished
extern int retControlLib;      // the last watchdog's verdict: 0 fine, -1 blocked
extern int typeWatchDogMedia;  // medium kind of the current operation

// The watchdog thread's body over the media path (a char*).
void* controlDriverNet(void* path);

// function(argument) under the watchdog on mediaPath (none for a local
// medium): its result, or -1 when the medium was found blocked or the
// watchdog could not be joined.
int fctTimedOut(int (*function)(const char*), const char* argument, const char* mediaPath, int type);
// copy(filePath, argument) under the watchdog on the file's folder: 0 done,
// the copy's own non-zero result, -2 medium blocked, -1 join failure.
int saveFileExportTimedOut(int (*copy)(const char*, int), const char* filePath, int argument, int type);
