/*
 * Mounts the chosen medium on its record's mount point, after finding a partition node to mount.
 * init_device cuts the device prefix out of the record's reference and picks the zip, USB key or
 * generic path by it. Those paths meet in mountOnPathname, which counts a mount as good only once
 * the mount point can be seen. A mount point that is already present is taken as ready and is not
 * mounted again.
 */
#include "devlib/removable_media.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "devlib/timed_access.h"
#include "platform/media/media_hang.h"
#include "platform/media/media_mount.h"

namespace {

bool present(const char* path) { return platform::mediaAccess(path, F_OK) == 0; }

// mount() of `node` on the record's mount point, then the mount point must
// be readable.
int mountOnPathname(const char* node, const MediaDevice* record) {
  if (mount(node, record->pathname, 0, record->type, nullptr, 0) != 0) {
    std::perror("error mount");
    return -1;
  }
  if (!present(record->pathname)) return -1;
  std::printf("ok to read %s\n", record->pathname);
  return 0;
}

// The reference's disk is scanned so that its partition nodes appear.
int mountGenericDevice(MediaDevice* record, const char* prefix) {
  if (present(record->reference)) {
    if (present(record->pathname)) {
      std::printf("ok to read %s\n", record->pathname);
      return 0;
    }
    // The partition node is already known here, so no scan is needed before the mount.
    return mountOnPathname(record->reference, record);
  }
  // A scan that succeeds may still not yield the wanted partition, so the reference is tested
  // again afterwards.
  if (mount(prefix, "/fs", _MOUNT_ENUMERATE, record->type, nullptr, 0) != 0 || !present(record->reference)) {
    std::puts("no partition for this device !...");
    return -1;
  }
  std::printf("ok to read %s\n", record->reference);
  return mountOnPathname(record->reference, record);
}

// The order of the list is the order of preference: the first node present wins.
const char* firstPresent(const char* const* nodes, int n) {
  for (int i = 0; i < n; ++i)
    if (present(nodes[i])) return nodes[i];
  return nullptr;
}

}  // namespace

int setConnectionDev() { return initDeviceTimeOut(&CurrentDevice); }

int testAccessDeviceCDFolder(const MediaDevice* record) {
  if (platform::mediaAccess(record->pathname, X_OK) == 0) {
    std::puts("local device = CD folder");
    return 0;
  }
  std::printf("erreur access CD folder %s\n", record->pathname);
  return -1;
}

int init_device(MediaDevice* record) {
  // The device prefix: the reference up to its first "t".
  char prefix[sizeof record->reference] = "";
  // "/dev/hd1t6" gives "/dev/hd1" and "/dev/key0t11" gives "/dev/key0". An empty reference, or one
  // starting with "t", matches nothing and fails here.
  if (std::sscanf(record->reference, "%1279[^t]", prefix) != 1) {
    std::puts("no partition for this device !...");
    return -1;
  }
  if (std::strcmp(prefix, "/dev/hd1") == 0) return init_zip2(record);
  if (std::strcmp(prefix, "/dev/key0") == 0) return init_key(record);
  return mountGenericDevice(record, prefix);
}

int init_zip2(MediaDevice* record) {
  static const char* const partitions[] = {"/dev/hd1t6", "/dev/hd1t11"};
  const char* found = firstPresent(partitions, 2);
  if (found) {
    std::printf("access device %s OK\n", found);
  } else {
    // The scan's return value is not used; whether a partition node appeared decides.
    mount("/dev/hd1", "/fs", _MOUNT_ENUMERATE, record->type, nullptr, 0);
    found = firstPresent(partitions, 2);
    if (!found) return -1;
    std::printf("ok to read %s\n", found);
  }
  if (present(record->pathname)) return 0;
  return mountOnPathname(found, record);
}

int init_key(MediaDevice* record) {
  static const char* const partitions[] = {"/dev/key0t6",  "/dev/key0t11", "/dev/key0t12",
                                           "/dev/key0t13", "/dev/key0t14", "/dev/key0t15"};
  // Unlike the zip path, no scan is made: a key whose partition nodes are not there yet fails.
  const char* found = firstPresent(partitions, 6);
  if (!found) {
    std::puts("no partition on USB key found");
    return -1;
  }
  // mount_key mounts whatever the reference names, so the partition found must be stored in the
  // record first. The caller's record keeps this change.
  std::snprintf(record->reference, sizeof record->reference, "%s", found);
  return mount_key(record);
}

int mount_key(MediaDevice* record) {
  if (present(record->pathname)) {
    std::printf("ok to read %s\n", record->pathname);
    return 0;
  }
  return mountOnPathname(record->reference, record);
}
