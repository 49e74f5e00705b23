// The archive paths of "/home/config/winarchive.cfg": local archive,
// removable medium and network share.
#pragma once

extern char pathname_archive[1281];
extern char pathname_device[1281];
extern char pathname_netarchive[1281];

// Reads the three paths (defaults "/home/ArchiveExam", "/fs/hd1-dos",
// "/network"); 0, or -1 when the file cannot be opened (paths unchanged).
int readWinArchiveCfg();
