// The removable medium chosen by the media set-up: its record and the two
// set-up files "/home/config/device_current.cfg" (the chosen medium) and
// "/home/config/device.cfg" (every known medium).
#pragma once
#include <cstdint>

struct MediaDevice {
  int32_t unused;
  char name[1280];
  char pathname[1280];     // mount point
  char type[1280];         // file-system type given to mount
  char reference[1280];    // device node ("/dev/key0t6"), or "---" for a CD folder
  char rep_archive[1280];  // archive folder on the medium
};
static_assert(sizeof(MediaDevice) == 4 + 5 * 1280);

extern MediaDevice CurrentDevice;

// Reads "pos" of "num_device", then the five keys of every section into
// the record, the last section read winning (missing keys: empty). Returns
// "pos", or -1 when the file cannot be opened (record unchanged).
int readCurrentDeviceInFile(MediaDevice* record);
// Writes "pos" and the "device" section; silent on failure.
void writeCurrentDeviceInFile(const MediaDevice* record, int pos);
// Writes the record as section "device<n>" of "/home/config/device.cfg".
void writeDeviceCfg(const MediaDevice* record, int n);
