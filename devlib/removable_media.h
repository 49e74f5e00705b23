// Making the chosen removable medium usable: the CD folder is only tested;
// zip disks and USB keys are mounted on the record's mount point, their
// partitions found by name or, for a disk not scanned yet, by enumeration.
// init_device and its variants run in the bounded worker of timed_access.h.
#pragma once
#include "devlib/media_device.h"

// CurrentDevice made usable: 0 ready, -1 failed.
int setConnectionDev();
// 0 when the record's pathname may be searched, else -1.
int testAccessDeviceCDFolder(const MediaDevice* record);
// Mounts the record's medium by its device prefix; 0 or -1.
int init_device(MediaDevice* record);
int init_zip2(MediaDevice* record);
int init_key(MediaDevice* record);
int mount_key(MediaDevice* record);
