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
void displayInputIndices() {}
void fillLabelSonde() {}
const char* alarmIndexShortName() { return ""; }
