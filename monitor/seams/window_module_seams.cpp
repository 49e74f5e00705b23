#include "monitor/seams/window_module_seams.h"

void setHistogramPres() {}
void setAnalogIOPres() {}
void initEmboleWidgetPointers() {}
void affScaleInputIndex(int) {}
void affTrendIndices() {}
void setTrendIndices() {}
void setCurrentScaleTabIndiceSRC() {}
void drawTrendZoom(long) {}
void redrawTrendGlobalSpectrumFrozen(PtWidget_t*) {}
void showModeEnvOutput() {}
