// The M-mode settings of a replayed or live M-mode column shown again in the
// Doppler window's labels and M-mode module.
#pragma once

// The settings of ordered M-mode column c (recupParamModeM); when that column
// was taken with the module on, the depth, gate and power labels and the
// module's labels are shown again (replay and live display).
void adjustParamModeM(int c);
