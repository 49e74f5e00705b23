#include "monitor/seams/parameter_label_seams.h"

void affParamModeM(int) {}
void affDepthModeM(int, int, int, int, int) {}
void affSpeedLimitations(DoppGate*) {}
void showModeHS() {}
void blockButtonModeM(int) {}
void showParamTO(int, int, int, int, int, const char*) {}
