// Monitoring window layout for a configuration: the trend indices. The monitoring window work
// builds them for real and removes them from here.
#pragma once

#include "monitor/window/optional_module.h"  // mode_module_Q7

void showTrendIndices();
