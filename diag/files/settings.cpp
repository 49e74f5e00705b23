/*
 * Reads and writes the program's start settings, the analog scale in one file and the rest in
 * fileInit.cfg. Each function opens its file, moves the keys to or from global variables, a
 * parameter or its return value, and closes the file before returning. The return codes differ
 * between them, so a caller must check against the one it uses.
 */
#include "diag/files/settings.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/processing/index_names.h"
#include "common/records/vessel_list.h"
#include "diag/files/load_protocol.h"
#include "platform/config/pxconfig.h"

namespace {
constexpr const char* kFileInit = "/home/config/fileInit.cfg";
constexpr const char* kAnalogOutput = "/home/config/analogOuput.cfg";
}  // namespace

int readParamModeExplorerInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) {
    std::printf("Open fileInit.cfg for read Error!!!!\n");
    return -1;
  }
  // The array size goes along to bound the text read; the third argument is what a missing key
  // gives.
  PxConfigReadString("Mode Explorer", "name_proto", "**** MODE_EXPLORER ****", name_proto_explorer,
                     sizeof name_proto_explorer);
  PxConfigReadString("Mode Explorer", "name_vessel", "-", label_no_name_vessel, sizeof label_no_name_vessel);
  PxConfigReadInt("Mode Explorer", "flag_name_vessel", 0, &flag_name_vessel);
  PxConfigClose();
  return 0;
}

int writeParamModeExplorerInFile() {
  // The create mode is the second try, for when the write open does not succeed.
  if (PxConfigOpen(kFileInit, PXCONFIG_WRITE) != 1) {
    std::printf("Create new fileInit.cfg ... \n");
    if (PxConfigOpen(kFileInit, PXCONFIG_CREATE) != 1) return -1;
  }
  PxConfigWriteString("Mode Explorer", "name_proto", PXCONFIG_FMT_STRING, name_proto_explorer);
  PxConfigWriteString("Mode Explorer", "name_vessel", PXCONFIG_FMT_STRING, label_no_name_vessel);
  PxConfigWriteInt("Mode Explorer", "flag_name_vessel", PXCONFIG_FMT_INT_DECIMAL, flag_name_vessel);
  PxConfigClose();
  return 0;
}

int readSoundValueInFile() {
  // Without a file the volume in memory is the answer, so callers get a volume rather than an
  // error code.
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return soundValue;
  PxConfigReadInt("Doppler", "Sound_value", 6, &soundValue);
  PxConfigClose();
  return soundValue;
}

int writeSoundValueInFile() {
  if (PxConfigOpen(kFileInit, PXCONFIG_CREATE) != 1) {
    std::printf("Open fileInit.cfg for write Error!!!!\n");
    return -1;
  }
  PxConfigWriteInt("Doppler", "Sound_value", PXCONFIG_FMT_INT_DECIMAL, soundValue);
  PxConfigClose();
  return 0;
}

int readConfigScaleEnvInFile(int* code) {
  if (!PxConfigOpen(kAnalogOutput, PXCONFIG_READ)) return -1;
  // Nothing else here writes to code, so it keeps its value when the open above fails. Success
  // gives 1, not the 0 that readModeNextVesselInFile gives.
  PxConfigReadInt("Analog Ouput", "code_scale_resol", 9, code);
  PxConfigClose();
  return 1;
}

void writeConfigScaleEnvInFile(int code) {
  if (!PxConfigOpen(kAnalogOutput, PXCONFIG_WRITE) && !PxConfigOpen(kAnalogOutput, PXCONFIG_CREATE)) return;
  std::printf("write analogOuput in file ");
  std::printf("code_scale_resol = %d\n", code);
  PxConfigWriteInt("Analog Ouput", "code_scale_resol", PXCONFIG_FMT_INT_DECIMAL, code);
  PxConfigClose();
  // Asks the system to flush the closed file to disk; the fileInit.cfg writers above and below do
  // not do this.
  sync();
}

int readModeOptimizationPreviewInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return -1;
  int value = 0;
  PxConfigReadInt("Preview", "flag_optimize_preview", 0, &value);
  PxConfigClose();
  return value;
}

int writeModeNextVesselInFile(int mode, int ask) {
  if (PxConfigOpen(kFileInit, PXCONFIG_CREATE) != 1) {
    std::printf("Open fileInit.cfg for write Error!!!!\n");
    return -1;
  }
  PxConfigWriteInt("Vessel", "mode_next_vessel", PXCONFIG_FMT_INT_DECIMAL, mode);
  PxConfigWriteInt("Vessel", "flag_ask_next_vessel", PXCONFIG_FMT_INT_DECIMAL, ask);
  PxConfigClose();
  // The globals change after the file has been opened and written, so a failed open leaves the
  // current choice as it was.
  mode_next_vessel = mode;
  flag_ask_next_vessel = ask;
  return 0;
}

int readModeNextVesselInFile() {
  if (!PxConfigOpen(kFileInit, PXCONFIG_READ)) return -1;
  PxConfigReadInt("Vessel", "mode_next_vessel", 1, &mode_next_vessel);
  PxConfigReadInt("Vessel", "flag_ask_next_vessel", 0, &flag_ask_next_vessel);
  PxConfigClose();
  return 0;
}
