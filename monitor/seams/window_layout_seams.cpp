#include "monitor/seams/window_layout_seams.h"

int mode_module_Q7 = 0;

void setMainWindowTitle(const char*) {}
void setIndexLabels() {}
void showModuleQ7(int) {}
void displayInfoModuleQ7() {}
void showModuleTrendModeM(int) {}
void initWidgetPointers() {}
void showActiveGate() {}
void showTrendIndices() {}
