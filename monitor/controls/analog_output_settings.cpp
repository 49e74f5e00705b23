#include "monitor/controls/analog_output_settings.h"

#include <unistd.h>

#include <cstdio>

#include "platform/config/pxconfig.h"
#include "platform/devroot.h"

int code_scale_resol = 5;
int flag_IO_active = 0;

namespace {

constexpr const char* kFile = "/home/config/analogOuput.cfg";
constexpr const char* kSection = "Analog Ouput";  // spelling kept: stored files use it

// Opens the file for update, or creates it; false when neither works (the
// setting is then not kept, without a message).
bool openForWrite() {
  const std::string path = platform::devicePath(kFile);
  return PxConfigOpen(path.c_str(), PXCONFIG_WRITE) || PxConfigOpen(path.c_str(), PXCONFIG_CREATE);
}

void closeAndSync() {
  PxConfigClose();
  sync();
}

}  // namespace

int readConfigScaleEnvInFile() {
  const std::string path = platform::devicePath(kFile);
  if (!PxConfigOpen(path.c_str(), PXCONFIG_READ)) return -1;
  PxConfigReadInt(kSection, "code_scale_resol", 5, &code_scale_resol);
  PxConfigReadInt(kSection, "mode_env_output", 0, &flag_IO_active);
  // The code indexes the resolution table: a stored value out of its range
  // is taken as the default.
  if (code_scale_resol < 0 || code_scale_resol > 9) code_scale_resol = 5;
  PxConfigClose();
  printf("READ ANALOG OUTPUT in file: code_scale_resol= %d, mode_env_output=%d\n", code_scale_resol,
         flag_IO_active);
  sync();
  return 1;
}

void writeConfigScaleEnvInFile(int code) {
  if (!openForWrite()) return;
  PxConfigWriteInt(kSection, "code_scale_resol", PXCONFIG_FMT_INT_DECIMAL, code);
  printf("WRITE ANALOG OUTPUT in file: code_scale_resol= %d\n", code);
  closeAndSync();
}

void writeModeAnalogOutpuInFile(int mode) {
  if (!openForWrite()) return;
  PxConfigWriteInt(kSection, "mode_env_output", PXCONFIG_FMT_INT_DECIMAL, mode);
  printf("WRITE ANALOG OUTPUT in file: mode_env_output= %d\n", mode);
  closeAndSync();
}
