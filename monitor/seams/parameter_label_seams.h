// M-mode marks, speed limits and the M-mode switch of the monitoring
// window. The M-mode work builds them for real and removes them from here;
// until then they show nothing.
// The parameter labels themselves are real (parameter_labels.h).
#pragma once
#include "monitor/labels/parameter_labels.h"

struct DoppGate;

void affParamModeM(int M);
void affDepthModeM(int g, int depth, int window, int offset, int moveSlider);
void affSpeedLimitations(DoppGate* record);
// The M-mode switch button: blocked and ghosted (1) or available (0).
void blockButtonModeM(int block);
