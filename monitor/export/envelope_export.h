// Export kind 1: the envelope curves of every gate in use (cm/s), the emboli
// curves and the analog inputs, one row per recorded column.
#pragma once

// The velocity of envelope value `r` (bins) of a column with resolution code
// `code` on a gate of `frequencyMHz` and `angle` degrees, truncated toward
// zero: the value the display's Doppler equation gives.
int exportVelocity(int r, int code, float frequencyMHz, int angle);

// 0, or -1 when the file cannot be written or the recording not read.
int exportDataBufferFullIO(const char* path);
