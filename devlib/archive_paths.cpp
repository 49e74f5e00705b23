/*
 * Keeps three global path buffers that hold usable defaults from program start, and overwrites
 * them from the configuration file when readWinArchiveCfg can open it.
 */
#include "devlib/archive_paths.h"

#include <cstdio>

#include "platform/config/pxconfig.h"

char pathname_archive[1281] = "/home/ArchiveExam";
char pathname_device[1281] = "/fs/hd1-dos";
char pathname_netarchive[1281] = "/network";

int readWinArchiveCfg() {
  // Returning before any read leaves the buffers as they were and no configuration open.
  if (!PxConfigOpen("/home/config/winarchive.cfg", PXCONFIG_READ)) return -1;
  PxConfigReadString("Archive", "pathname", "/home/ArchiveExam", pathname_archive, sizeof pathname_archive);
  PxConfigReadString("Zip", "pathname", "/fs/hd1-dos", pathname_device, sizeof pathname_device);
  PxConfigReadString("NetArchive", "pathname", "/network", pathname_netarchive, sizeof pathname_netarchive);
  PxConfigClose();
  std::printf("Archive: %s NetArchive:%s Zip:%s \n", pathname_archive, pathname_netarchive, pathname_device);
  return 0;
}
