// The optional module at the bottom right of the monitoring window: the
// emboli histogram or the analog-input panes, and the main window's title.
#pragma once
#include "monitor/state/draw_state.h"  // mode_module_Q7


// Builds the module's pane for `module`, then shows its information.
void showModuleQ7(int module);
// Shows the information of the module in use.
void displayInfoModuleQ7();
// The monitoring window's title.
void setMainWindowTitle(const char* title);
