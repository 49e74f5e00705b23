// M-mode marks, speed limits, the high-speed indicator, the M-mode switch
// and the TO patient parameters of the monitoring window. Later work builds
// them for real and removes them from here; until then they show nothing.
// The parameter labels themselves are real (parameter_labels.h).
#pragma once
#include "monitor/labels/parameter_labels.h"

struct DoppGate;

void affParamModeM(int M);
void affDepthModeM(int g, int depth, int window, int offset, int moveSlider);
void affSpeedLimitations(DoppGate* record);
void showModeHS();
// The M-mode switch button: blocked and ghosted (1) or available (0).
void blockButtonModeM(int block);
// The patient parameters of a TO gate's pane (age, weight, height, pressure, time).
void showParamTO(int g, int age, int weight, int height, int pressure, const char* timeText);
