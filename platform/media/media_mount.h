// Mounting removable media, simulated over the device root. A device node
// ("/dev/key0t6", "/dev/hd1") is a plain file of the device root that the
// fixture writes, one "key=value" a line:
//   folder=<device path>          the medium's content: mounting the node
//                                 makes the mount point a link to it
//   partition=<node> <folder>     a partition node that enumeration creates
//   fail=1                        every mount of the node fails (EIO)
//   unreadable=1                  the mount succeeds, the mount point stays
//                                 inaccessible
// A mount point exists only while mounted. A mount hangs when the hang file
// of its driver lists the node or the mount point (media_hang.h).
#pragma once

// Flag of mount(): scan the disk node and create its partition nodes.
constexpr int _MOUNT_ENUMERATE = 0x8000;

// 0, or -1 with errno: ENOENT (no such node), EIO (failure asked for or a
// hang ended by the driver), EBUSY (a folder already stands at `dir`).
int mount(const char* special, const char* dir, int flags, const char* type, const void* data, int datalen);

namespace platform {

// The media drivers ended: every mount point that mount() made goes.
void unmountMedia();

}  // namespace platform
