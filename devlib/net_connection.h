// The network archive share chosen by the network set-up: its record, the
// set-up file "/home/config/netarchive.cfg" (written by the set-up
// programs, the password in plain text) and the export folder in use.
#pragma once
#include <cstdint>

struct NetConnection {
  int32_t IP_num1, IP_num2, IP_num3, IP_num4;
  char hostname[50];
  char login[50];
  char passwd[50];
  char Path_ondix[1280];         // qnet folder
  char Path_win[1280];           // the share's path on the host
  char Path_Relative_Win[1280];  // export sub-folder under the mount point
  int32_t flag_net;              // 1: qnet mode
};

extern NetConnection CurrentHostname;
extern int num_connexion;               // the chosen entry
extern int connect_time;                // connection time limit, seconds
extern char pathNetArchiveGlobal[1024];  // the export folder in use

// Reads "pos", "time_max_s" and every section's connection keys (the last
// section read wins) and sets the export folder from "Path_Relative_Win".
// 0, or -1 when the file cannot be opened (record unchanged).
int readCurrentNetInFile(NetConnection* record);
// Writes the three sections.
void writeCurrentNetInFile(const NetConnection* record, int pos);

// pathNetArchiveGlobal = "<pathname_netarchive>/<relative>", or the mount
// point alone when `relative` is empty.
void setPathNetArchiveWin(const char* relative);
const char* getPathNetArchiveWin();
// 0 when `path` (a device path) is a symbolic link, else -1.
int testSymLink(const char* path);
