/*
 * Loads and stores the export dialog's last choices through the PxConfig calls. Each function
 * opens the file, handles its keys, closes it and ends with sync(), so a change is pushed towards
 * the disk before the dialog goes on.
 */
#include "common/export/export_settings.h"

#include <unistd.h>

#include <cstring>

#include "common/export/export_kind.h"
#include "devlib/media_kinds.h"
#include "platform/config/pxconfig.h"

namespace {
const char* const kCfg = "/home/config/fileDialog.cfg";
const char* const kSection = "FileDialog";
}  // namespace

int readFileDialogCfg(char* rootdir, int* medium, char* filter, int* kind) {
  // When the open fails, medium and kind keep the caller's values, so the caller must set them
  // beforehand.
  if (!PxConfigOpen(kCfg, PXCONFIG_READ)) {
    std::strcpy(rootdir, "/home");
    std::strcpy(filter, "*");
    sync();
    return -1;
  }
  // Read at the stored widths, then refuse what the dialog cannot hold.
  char dir[1281] = "";
  char filt[31] = "";
  PxConfigReadString(kSection, "rootdir", "/home", dir, 1280);
  PxConfigReadInt(kSection, "typeConnection", MEDIA_REMOVABLE, medium);
  PxConfigReadString(kSection, "filter", "*", filt, 30);
  // In a file that opens, an absent key does overwrite the caller's value, here with kind 1.
  PxConfigReadInt(kSection, "typeExport", EXPORT_ENVELOPE, kind);
  PxConfigClose();
  sync();
  // Too long for the dialog: an empty directory, which opens the medium root.
  if (std::strlen(dir) >= size_t(kExportDirSize)) dir[0] = '\0';
  std::strcpy(rootdir, dir);
  // A longer filter is cut to what the dialog holds.
  std::strncpy(filter, filt, kExportFilterSize - 1);
  // strncpy writes no terminator when filt has 29 characters or more, so the last byte is set
  // here.
  filter[kExportFilterSize - 1] = '\0';
  return 0;
}

void writeFileDialogCfg(const char* rootdir, int medium, const char* filter, int kind) {
  if (PxConfigOpen(kCfg, PXCONFIG_CREATE)) {
    PxConfigWriteString(kSection, "rootdir", PXCONFIG_FMT_STRING, rootdir);
    PxConfigWriteInt(kSection, "typeConnection", PXCONFIG_FMT_INT_DECIMAL, medium);
    PxConfigWriteString(kSection, "filter", PXCONFIG_FMT_STRING, filter);
    PxConfigWriteInt(kSection, "typeExport", PXCONFIG_FMT_INT_DECIMAL, kind);
    PxConfigClose();
  }
  sync();
}

void writeSpecificTypeExportFileDialogCfg(const char* filter, int kind) {
  // The directory and medium already stored stay as they are.
  if (PxConfigOpen(kCfg, PXCONFIG_CREATE)) {
    PxConfigWriteString(kSection, "filter", PXCONFIG_FMT_STRING, filter);
    PxConfigWriteInt(kSection, "typeExport", PXCONFIG_FMT_INT_DECIMAL, kind);
    PxConfigClose();
  }
  sync();
}
