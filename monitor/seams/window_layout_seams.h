// Monitoring window layout for a configuration: title, pane sizes and panes,
// index labels, optional module, widget tables, active gate and trend
// indices. The monitoring window work builds them for real and removes them
// from here.
#pragma once

extern int mode_module_Q7;  // 0 emboli histogram module, 1 analog-input module

void setMainWindowTitle(const char* title);
void setIndexLabels();
void showModuleQ7(int module);
// The optional module of the window (emboli or analog inputs) shown again.
void displayInfoModuleQ7();
void showModuleTrendModeM(int show);
void initWidgetPointers();
void showActiveGate();
void showTrendIndices();
