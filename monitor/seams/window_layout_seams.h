// Monitoring window layout for a configuration: the M-mode trend module.
// The monitoring window work builds it for real and removes it from here.
#pragma once

#include "monitor/window/optional_module.h"  // mode_module_Q7

void showModuleTrendModeM(int show);
