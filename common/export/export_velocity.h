// The velocity an envelope export writes for one envelope value.
#pragma once

// The velocity of envelope value `r` (bins) of a column with resolution code
// `code` on a probe of `frequencyMHz` and `angle` degrees, truncated toward
// zero: the value the display's Doppler equation gives.
int exportVelocity(int r, int code, float frequencyMHz, int angle);
