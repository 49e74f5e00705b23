#include "monitor/controls/analog_output_settings.h"

#include <cstdio>

#include "platform/config/pxconfig.h"
#include "platform/devroot.h"

int code_scale_resol = 5;
int flag_IO_active = 0;

int readConfigScaleEnvInFile() {
  const std::string path = platform::devicePath("/home/config/analogOuput.cfg");
  if (!PxConfigOpen(path.c_str(), PXCONFIG_READ)) return -1;
  PxConfigReadInt("Analog Ouput", "code_scale_resol", 5, &code_scale_resol);
  PxConfigReadInt("Analog Ouput", "mode_env_output", 0, &flag_IO_active);
  PxConfigClose();
  printf("READ ANALOG OUTPUT in file: code_scale_resol= %d, mode_env_output=%d\n", code_scale_resol,
         flag_IO_active);
  return 1;
}
