#include "monitor/seams/window_layout_seams.h"

void setIndexLabels() {}
void showModuleTrendModeM(int) {}
void showTrendIndices() {}
