/*
 * Carries the review's preview choices between global variables and one configuration file. A
 * reader opens the file, copies the keys, closes it and brings unexpected values to 0. A writer
 * goes through openForWrite and ends in closeAndSync, so its keys are written between a successful
 * open and the close.
 */
#include "diag/files/review_settings.h"

#include <unistd.h>

#include "diag/files/settings.h"
#include "diag/state/review_state.h"
#include "platform/config/pxconfig.h"

namespace {

constexpr const char* kFileInit = "/home/config/fileInit.cfg";

// The short circuit leaves PXCONFIG_CREATE for the case where the plain write open fails.
bool openForWrite() { return PxConfigOpen(kFileInit, PXCONFIG_WRITE) || PxConfigOpen(kFileInit, PXCONFIG_CREATE); }

int closeAndSync() {
  PxConfigClose();
  // Comes after the close, so that the closed file's data is among what the system is told to
  // flush.
  sync();
  return 0;
}

}  // namespace

int readConfigPrintInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return -1;
  PxConfigReadInt("Preview", "mode_config_print", 0, &mode_config_print);
  PxConfigReadInt("Preview", "mode_display_comment", 0, &mode_display_comment);
  PxConfigClose();
  // A value no choice of the dialog gives is a damaged file: read as missing.
  if (mode_config_print < 0 || mode_config_print > 2) mode_config_print = 0;
  if (mode_display_comment != 0 && mode_display_comment != 1) mode_display_comment = 0;
  return 0;
}

int writeConfigPrintInFile() {
  if (!openForWrite()) return -1;
  PxConfigWriteInt("Preview", "mode_config_print", PXCONFIG_FMT_INT_DECIMAL, mode_config_print);
  PxConfigWriteInt("Preview", "mode_display_comment", PXCONFIG_FMT_INT_DECIMAL, mode_display_comment);
  return closeAndSync();
}

int writeModeOptimizationPreviewInFile() {
  if (!openForWrite()) return -1;
  PxConfigWriteInt("Preview", "flag_optimize_preview", PXCONFIG_FMT_INT_DECIMAL, flag_optimize_preview);
  return closeAndSync();
}

int readModeSwitchVesselInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return -1;
  int value = 0;
  PxConfigReadInt("Preview", "flag_switch_vessel", 0, &value);
  PxConfigClose();
  // The value goes back through the return alone; flag_switch_vessel keeps its own until the
  // caller assigns it.
  return value == 1 ? 1 : 0;
}

int writeModeSwitchVesselInFile() {
  if (!openForWrite()) return -1;
  PxConfigWriteInt("Preview", "flag_switch_vessel", PXCONFIG_FMT_INT_DECIMAL, flag_switch_vessel);
  return closeAndSync();
}
