#include "monitor/seams/display_seams.h"

int mode_create_video = 0;

void adjustParamModeM(int) {}
void fillLabelSonde() {}
void setParamAffineModeM(int, int) {}
void createBuffImageDrawModeM(int) {}
void destroyBuffImageDrawModeM() {}
