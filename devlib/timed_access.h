// Bounded media accesses: one access runs in a short-lived worker whose join
// is bounded by a kernel time-out; a worker still blocked at the bound is
// abandoned (detached, never cancelled).
//
// Each access owns a job record shared with its worker; the last of the two
// to finish frees it. The globals below take a result only after a
// successful join, so a worker that ends late never overwrites the result
// of a later access.
#pragma once
#include "devlib/media_device.h"

extern int retAccess;      // result of the last joined access
extern int retInitDevice;  // result of the last joined init_device
extern int ret_errno;      // errno of the last joined worker

// access(path, F_OK) bounded to 5 s: 0, or -1 with the worker's errno;
// -2 after "Error Timeout access <path>" when the bound expired.
int acessTimeOut(const char* path);
// init_device(record) bounded to 10 s, its result with errno; on time-out
// "Error Timeout access USB Key", the USB drivers are killed and -1.
// Reference "---": testAccessDeviceCDFolder without a worker.
int initDeviceTimeOut(MediaDevice* record);

// Workers still running, abandoned ones included (tests wait for none).
int mediaWorkersAlive();
