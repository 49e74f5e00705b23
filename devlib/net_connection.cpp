/*
 * Loads and saves the network connection in one set-up file and derives the export folder from it.
 * The caller passes the record, while the connection number, the time limit and the export folder
 * are globals that a successful read replaces along with it. pathname_netarchive must be set
 * before a read, as it is the default of Path_ondix and the front of the export folder. That
 * folder is not stored, and writing does not recompute it.
 */
#include "devlib/net_connection.h"

#include <sys/stat.h>

#include <cstdio>

#include "devlib/archive_paths.h"
#include "platform/config/pxconfig.h"
#include "platform/devroot.h"

NetConnection CurrentHostname;
int num_connexion = 0;
int connect_time = 0;
char pathNetArchiveGlobal[1024] = "";

namespace {

constexpr const char* kNetFile = "/home/config/netarchive.cfg";

// Reads from the section the caller's loop has reached; an absent key gives 0, not the record's
// old value.
int readShort(const char* key) {
  short v = 0;
  PxConfigReadShort(nullptr, key, 0, &v);
  return v;
}

void readConnectionKeys(NetConnection* r) {
  PxConfigReadString(nullptr, "hostname", "", r->hostname, sizeof r->hostname);
  PxConfigReadString(nullptr, "login", "", r->login, sizeof r->login);
  PxConfigReadString(nullptr, "passwd", "", r->passwd, sizeof r->passwd);
  r->IP_num1 = readShort("IP_num1");
  r->IP_num2 = readShort("IP_num2");
  r->IP_num3 = readShort("IP_num3");
  r->IP_num4 = readShort("IP_num4");
  PxConfigReadString(nullptr, "Path_ondix", pathname_netarchive, r->Path_ondix, sizeof r->Path_ondix);
  PxConfigReadString(nullptr, "Path_win", "rep_gravage", r->Path_win, sizeof r->Path_win);
  PxConfigReadString(nullptr, "Path_Relative_Win", "", r->Path_Relative_Win, sizeof r->Path_Relative_Win);
  int flag = 0;
  PxConfigReadInt(nullptr, "flag_net", 0, &flag);
  r->flag_net = flag;
}

}  // namespace

int readCurrentNetInFile(NetConnection* record) {
  // Returning here leaves the record and the globals as they were.
  if (!PxConfigOpen(kNetFile, PXCONFIG_READ)) return -1;
  short pos = 0;
  PxConfigReadShort("num_connect", "pos", 0, &pos);
  num_connexion = pos;
  PxConfigReadInt("time_connect", "time_max_s", 0, &connect_time);
  // "num_connect" and "time_connect" are visited too and fill the record with defaults, so
  // "network" must come after them. A later section resets what it lacks: IP_num4 = 4 becomes 0 if
  // the next section has no such key.
  for (const char* s = PxConfigFirstSection(); s; s = PxConfigNextSection()) readConnectionKeys(record);
  PxConfigClose();
  // Runs after the loop because only then does the record hold the last section's relative path.
  setPathNetArchiveWin(record->Path_Relative_Win);
  return 0;
}

void writeCurrentNetInFile(const NetConnection* r, int pos) {
  if (!PxConfigOpen(kNetFile, PXCONFIG_WRITE) && !PxConfigOpen(kNetFile, PXCONFIG_CREATE)) return;
  PxConfigWriteShort("num_connect", "pos", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(pos));
  // The limit comes from the global, so a caller must set connect_time before writing.
  PxConfigWriteInt("time_connect", "time_max_s", PXCONFIG_FMT_INT_DECIMAL, connect_time);
  const char* s = "network";
  PxConfigWriteString(s, "hostname", PXCONFIG_FMT_STRING, r->hostname);
  PxConfigWriteString(s, "login", PXCONFIG_FMT_STRING, r->login);
  PxConfigWriteString(s, "passwd", PXCONFIG_FMT_STRING, r->passwd);
  // The address parts are stored as shorts; 0 to 255 fits.
  PxConfigWriteShort(s, "IP_num1", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(r->IP_num1));
  PxConfigWriteShort(s, "IP_num2", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(r->IP_num2));
  PxConfigWriteShort(s, "IP_num3", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(r->IP_num3));
  PxConfigWriteShort(s, "IP_num4", PXCONFIG_FMT_INT_DECIMAL, static_cast<short>(r->IP_num4));
  PxConfigWriteString(s, "Path_ondix", PXCONFIG_FMT_STRING, r->Path_ondix);
  PxConfigWriteString(s, "Path_win", PXCONFIG_FMT_STRING, r->Path_win);
  PxConfigWriteString(s, "Path_Relative_Win", PXCONFIG_FMT_STRING, r->Path_Relative_Win);
  PxConfigWriteInt(s, "flag_net", PXCONFIG_FMT_INT_DECIMAL, r->flag_net);
  PxConfigClose();
}

void setPathNetArchiveWin(const char* relative) {
  // Null and empty both mean the archive path itself, with no slash added. Either form is cut at
  // 1023 characters.
  if (!relative || !*relative)
    std::snprintf(pathNetArchiveGlobal, sizeof pathNetArchiveGlobal, "%s", pathname_netarchive);
  else
    std::snprintf(pathNetArchiveGlobal, sizeof pathNetArchiveGlobal, "%s/%s", pathname_netarchive, relative);
}

// The pointer leads to the global buffer, so its text changes with the next read or set; the
// caller must not free it.
const char* getPathNetArchiveWin() {
  std::printf("pathNetArchiveGlobal=%s\n", pathNetArchiveGlobal);
  return pathNetArchiveGlobal;
}

int testSymLink(const char* path) {
  struct stat buff;
  // lstat looks at the link itself; stat would follow it and report the target's type. Only a
  // failed call prints an error, though a path that is no link also gives -1.
  if (lstat(platform::devicePath(path).c_str(), &buff) != 0) {
    std::perror("stat");
    return -1;
  }
  std::printf("buff.st_mode=%x\n", static_cast<unsigned>(buff.st_mode));
  return S_ISLNK(buff.st_mode) ? 0 : -1;
}
