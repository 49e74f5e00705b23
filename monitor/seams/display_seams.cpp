#include "monitor/seams/display_seams.h"

int mode_create_video = 0;
int posAxeFFT[4];
PtWidget_t* ptProgressInputPlus[4];
PtWidget_t* ptProgressInputMoins[4];

void redrawTrendIndex() {}
void redrawTrendEmbole() {}
void drawTrendIndex(int, int) {}
void drawTrendEmbole(int) {}
void moveCursorZoom() {}
void moveCursorTrend() {}
void adjustParamModeM(int) {}
void displayInputIndices() {}
void fillLabelSonde() {}
void setParamAffineModeM(int, int) {}
void createBuffImageDrawModeM(int) {}
void destroyBuffImageDrawModeM() {}
const char* alarmIndexShortName() { return ""; }
