// The one conversion from spectral bins to velocity of the whole system (the
// Doppler equation). Every velocity shown, stored or exported goes through it.
#pragma once

// bins x resolution (Hz a bin) x 77 / (cos(angle) x 1000 x frequency (MHz)),
// in cm/s. 0 when 1000 x frequency is 0; no angle correction when the cosine
// counts as 0 (|cos| < 1e-6, i.e. +-90 degrees in floating point).
float dopplerVelocity(float bins, float resolutionHz, float frequencyMHz, float angleDegrees);

// bins x resolution / 1000, in kHz.
inline float dopplerFrequencyKHz(float bins, float resolutionHz) { return bins * resolutionHz / 1000.0f; }
