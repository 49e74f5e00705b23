/*
 * Accepts the M-mode and speed-limit updates and leaves the display unchanged.
 */
#include "monitor/seams/parameter_label_seams.h"

void affParamModeM(int) {}
void affDepthModeM(int, int, int, int, int) {}
void affSpeedLimitations(DoppGate*) {}
void blockButtonModeM(int) {}
