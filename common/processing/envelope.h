// Envelopes of each side of the zero line and the dominant flow direction of
// one processed column. State is per gate and direction and passed in.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

// `Env_M1` / `EnvN_M1` of one gate.
struct EnvState {
  float noise;        // running noise level, 0..255 scale, kept unrounded
                      // (rounded each column it could only climb)
  int32_t meanPrev;   // mean-frequency position of the previous column
  int32_t threshold;  // threshold of the last column, rounded
  float level;        // mean bin value under the last column's envelope, 0 without one
};

// Direction trigger and its decision (`signe_trigger`, `signe_env`).
struct DirectionState {
  float trigger;
  float triggerM1;
  uint8_t direction;    // 0 forward, 1 reverse
  uint8_t directionM1;
};

// Clears the envelope state of one gate (both directions).
void initStructEnvSpectreM1(EnvState& forward, EnvState& reverse);

// Measures both envelopes on the smoothed spectrum and writes words 136-141.
// k1..k3 are the envelope coefficients of the column.
void detectEnveloppeSpectref(ColonneSpectre& column, const uint8_t* smoothed, EnvState& forward,
                             EnvState& reverse, int8_t baseline, float k1, float k2, float k3);

// The noise estimates learned on one display carried to another (a new
// display table): each side's estimate scales as the side's bins of the same
// column, smoothed, scale from the old display to the new one; a side the
// old display showed nothing of starts afresh, and a raised estimate stops
// at what a side lit from edge to edge gives.
void rescaleEnvelopeNoise(EnvState& forward, EnvState& reverse, const uint8_t* oldSmoothed,
                          const uint8_t* newSmoothed, int8_t baseline);

// Decides the dominant direction (with hysteresis) and writes word 135.
void detectEnvelopDir(ColonneSpectre& column, DirectionState& state);

// The hysteresis of the direction rule: the new trigger from the previous one
// and the two powers (equal powers push towards `own`).
inline float nextTrigger(float previous, int ownPower, int otherPower) {
  return ownPower < otherPower ? previous * 0.5f : (previous + 1.0f) * 0.5f;
}
inline constexpr float kTriggerHigh = 190.0f / 255.0f;
inline constexpr float kTriggerLow = 0.125f;
