/*
 * Moves a medium's record between memory and two set-up files through the PxConfig calls. Those
 * calls take no file handle, so the open file and its selected section are state they share: open,
 * keys and close must stay in this order, one file at a time. When a file cannot be opened, the
 * functions return before they touch a key.
 */
#include "devlib/media_device.h"

#include <cstdio>

#include "platform/config/pxconfig.h"

MediaDevice CurrentDevice;

namespace {

constexpr const char* kCurrentDeviceFile = "/home/config/device_current.cfg";
constexpr const char* kDeviceFile = "/home/config/device.cfg";

// The five keys of the selected section; each field bounds its own string.
void readDeviceKeys(MediaDevice* record) {
  // A null section means the one the caller's loop has reached. The "" default overwrites the old
  // value when the key is missing.
  PxConfigReadString(nullptr, "name", "", record->name, sizeof record->name);
  PxConfigReadString(nullptr, "pathname", "", record->pathname, sizeof record->pathname);
  PxConfigReadString(nullptr, "type", "", record->type, sizeof record->type);
  PxConfigReadString(nullptr, "reference", "", record->reference, sizeof record->reference);
  PxConfigReadString(nullptr, "rep_archive", "", record->rep_archive, sizeof record->rep_archive);
}

void writeDeviceKeys(const char* section, const MediaDevice* record) {
  PxConfigWriteString(section, "name", PXCONFIG_FMT_STRING, record->name);
  PxConfigWriteString(section, "pathname", PXCONFIG_FMT_STRING, record->pathname);
  PxConfigWriteString(section, "type", PXCONFIG_FMT_STRING, record->type);
  PxConfigWriteString(section, "reference", PXCONFIG_FMT_STRING, record->reference);
  PxConfigWriteString(section, "rep_archive", PXCONFIG_FMT_STRING, record->rep_archive);
}

bool openForWriting(const char* file) {
  // Creation is tried only when opening for writing fails.
  return PxConfigOpen(file, PXCONFIG_WRITE) || PxConfigOpen(file, PXCONFIG_CREATE);
}

}  // namespace

int readCurrentDeviceInFile(MediaDevice* record) {
  if (!PxConfigOpen(kCurrentDeviceFile, PXCONFIG_READ)) return -1;
  short pos = 0;
  PxConfigReadShort("num_device", "pos", 0, &pos);
  // The loop also visits "num_device", which has none of these keys and empties the record;
  // "device" must therefore come after it. A file without sections leaves the record as it was.
  for (const char* s = PxConfigFirstSection(); s; s = PxConfigNextSection()) readDeviceKeys(record);
  PxConfigClose();
  return pos;
}

void writeCurrentDeviceInFile(const MediaDevice* record, int pos) {
  if (!openForWriting(kCurrentDeviceFile)) return;
  PxConfigWriteShort("num_device", "pos", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(pos));
  writeDeviceKeys("device", record);
  PxConfigClose();
}

void writeDeviceCfg(const MediaDevice* record, int n) {
  if (!openForWriting(kDeviceFile)) return;
  // "device" plus at most 11 characters of number and the terminator needs 18 bytes; n = 2 gives
  // "device2".
  char section[32];
  std::snprintf(section, sizeof section, "device%d", n);
  writeDeviceKeys(section, record);
  PxConfigClose();
}
