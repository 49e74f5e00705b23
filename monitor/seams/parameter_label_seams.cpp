#include "monitor/seams/parameter_label_seams.h"

void affSonde(int) {}
void affDepth(int) {}
void affGate(int) {}
void affPower(int) {}
void affGain(int) {}
void affSound(int) {}
void affVesselSide(int) {}
void affSigne(int) {}
void affVesselName(int) {}
void affAngle(int) {}
void affResolution(int) {}
void affFiltre() {}
void affParamModeM(int) {}
void affDepthModeM(int, int, int, int, int) {}
void affSpeedLimitations(DoppGate*) {}
void showModeHS() {}
void blockButtonModeM(int) {}
void showParamTO(int, int, int, int, int, const char*) {}
