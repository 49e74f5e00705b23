// Parameter labels, M-mode marks and the resolution scale of the monitoring
// window. The monitoring window work builds them for real and removes them
// from here; until then they show nothing.
#pragma once

struct DoppGate;

void affSonde(int g);
void affDepth(int g);
void affGate(int g);
void affPower(int g);
void affGain(int g);
void affSound(int g);
void affVesselSide(int g);
void affSigne(int g);
void affVesselName(int g);
void affAngle(int g);
void affResolution(int r);
void affFiltre();
void affParamModeM(int M);
void affDepthModeM(int g, int depth, int window, int offset, int moveSlider);
void affSpeedLimitations(DoppGate* record);
void showModeHS();
// The M-mode switch button: blocked and ghosted (1) or available (0).
void blockButtonModeM(int block);
// The patient parameters of a TO gate's pane (age, weight, height, pressure, time).
void showParamTO(int g, int age, int weight, int height, int pressure, const char* timeText);
