/*
 * Loads and saves three settings in one configuration file, each call opening and closing it on
 * its own. Only the save-power reader also stores its result in the global; the other two leave
 * that to the caller. The writers take their value from the globals, so these must be set before
 * the call.
 */
#include "monitor/gates/doppler_settings.h"

#include "monitor/state/gate_globals.h"
#include "platform/config/pxconfig.h"

namespace {

const char* kSettingsFile = "/home/config/fileInit.cfg";

// Update comes first so that other sections survive; creating is the fallback for a file that is
// not there yet.
bool openForWrite() {
  return PxConfigOpen(kSettingsFile, PXCONFIG_WRITE) || PxConfigOpen(kSettingsFile, PXCONFIG_CREATE);
}

}  // namespace

int readSavePowerConfigInFile() {
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) return -1;
  int v = 0;
  PxConfigReadInt("Config_Q7", "flag_save_power", 0, &v);
  PxConfigClose();
  // Reached only after a successful open, so a missing file leaves the flag alone, while a missing
  // key sets it to 0.
  flag_save_power_config = v;
  return v;
}

int readSoundValueInFile() {
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) return soundValue;
  int v = 6;
  PxConfigReadInt("Doppler", "Sound_value", 6, &v);
  PxConfigClose();
  return v;
}

int readModeSmoothingInFile() {
  if (!PxConfigOpen(kSettingsFile, PXCONFIG_READ)) return CurrentParamSpectre.smoothing;
  int v = 0;
  PxConfigReadBool("Doppler", "Mode_smoothing", 0, &v);
  PxConfigClose();
  return v;
}

void writeSavePowerConfigInFile() {
  if (!openForWrite()) return;
  PxConfigWriteInt("Config_Q7", "flag_save_power", PXCONFIG_FMT_INT_DECIMAL, flag_save_power_config);
  PxConfigClose();
}

void writeSoundValueInFile() {
  if (!openForWrite()) return;
  PxConfigWriteInt("Doppler", "Sound_value", PXCONFIG_FMT_INT_DECIMAL, soundValue);
  PxConfigClose();
}

void writeModeSmoothingInFile() {
  if (!openForWrite()) return;
  PxConfigWriteBool("Doppler", "Mode_smoothing", PXCONFIG_FMT_BOOL_YES, CurrentParamSpectre.smoothing);
  PxConfigClose();
}
