/*
 * Reads and writes single keys of the settings file. PxConfig works on one open file without a
 * handle, so every successful open here is paired with a close before the function returns.
 */
#include "home/mode_settings.h"

#include <cstdio>

#include "home/home_globals.h"
#include "platform/config/pxconfig.h"

namespace {

const char* kFileInit = "/home/config/fileInit.cfg";

// Null stands for a mode without a stored entry; both callers test for it before using the key.
const char* keyOfMode(int mode) {
  switch (mode) {
    case MODE_DIAGNOSTIC: return "DIAG";
    case MODE_MONITORING: return "MONIT";
    case MODE_TESTS_PHYSIO: return "PHYSIO";
    default: return nullptr;
  }
}

// Opens the settings for an update, creating the file when it is missing.
bool openForWrite() {
  if (PxConfigOpen(kFileInit, PXCONFIG_WRITE)) return true;
  std::printf("Create new fileInit.cfg ... \n");
  if (!PxConfigOpen(kFileInit, PXCONFIG_CREATE)) return false;
  std::printf("Open fileInit.cfg for write OK\n");
  return true;
}

}  // namespace

int readModeOndixInFile() {
  int mode = 0;
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return 0;
  PxConfigReadInt("Ondix", "ModeOndix", 0, &mode);
  PxConfigClose();
  return mode;
}

void writeModeOndixInFile(int mode) {
  if (!openForWrite()) return;
  PxConfigWriteInt("Ondix", "ModeOndix", PXCONFIG_FMT_INT_DECIMAL, mode);
  PxConfigClose();
}

int readNumCurrentProtoInFile(int mode, int* index) {
  *index = 0;
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return -1;
  }
  if (const char* key = keyOfMode(mode)) PxConfigReadInt("Ondix", key, 0, index);
  PxConfigClose();
  return 0;
}

void writeNumCurrentProtoInFile(int mode, int index) {
  const char* key = keyOfMode(mode);
  // The key is tested first, so a mode without one neither creates the file nor leaves it open.
  if (!key || !openForWrite()) return;
  PxConfigWriteInt("Ondix", key, PXCONFIG_FMT_INT_DECIMAL, index);
  PxConfigClose();
}

int readParamModeExplorerInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return -1;
  }
  // The marker text is the default for a missing key, while a failed open leaves the buffer
  // unchanged. sizeof gives the right bound only while name_proto_explorer is an array.
  PxConfigReadString("Mode Explorer", "name_proto", "**** MODE_EXPLORER ****", name_proto_explorer,
                     sizeof name_proto_explorer);
  PxConfigClose();
  return 0;
}
