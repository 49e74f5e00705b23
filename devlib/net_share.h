// Connecting the network archive share of CurrentHostname: the host must
// answer a ping, then the share is mounted on pathname_netarchive by the
// CIFS driver (or, in qnet mode, the mount point becomes a link to the qnet
// folder), and the export sub-folder is chosen. Each wait shows the caller's
// wait dialog (a module name, "wait_connect") over blocked windows and keeps
// the loop running. GUI thread only.
#pragma once
#include "devlib/net_connection.h"

// The ping's exit status: 0 when the host answers (a ping that cannot start,
// or that has not ended within the 5-s bound of a file access and is killed,
// counts as a host that does not answer).
int checkHostConnection(const NetConnection* record, const char* waitDialog);
// Mounts the CIFS share within connect_time seconds; 0 or -1.
int launch_fscifs(const NetConnection* record, const char* waitDialog);
// Prepares the mount point and connects in the record's mode; 0 or -1.
int init_network(const NetConnection* record, const char* waitDialog);
// What setConnectionNet found; the values are those its callers have
// always compared against.
enum NetShareResult {
  NET_CONNECTED = 0,
  NET_HOST_DOWN = -1,        // the host does not answer the ping
  NET_CONNECT_FAILED = -2,   // no mount (also a share that hangs on the export
                             // sub-folder: its driver is slain)
  NET_NO_EXPORT_FOLDER = -3  // export sub-folder unreachable: the mount point
                             // itself is used
};
int setConnectionNet(const char* waitDialog);
