// The display transfer table of a gate (`tableaffine`): raw bin value to
// palette index 0..254, built from the display gain and threshold.
#pragma once
#include <cstdint>

// top = (32 - gain) x 236 / 32 + 20, at most 255.
int getSeuilAffineMax(int gain);
// bottom = top x threshold / 100, within [0, top].
int getSeuilAffineMin(int top, int thresholdPercent);

// Builds `table` (256 entries) from gain and threshold. Leaves it unchanged
// when top is not above bottom.
void setParamAffineSpectre(uint8_t* table, int gain, int thresholdPercent);

// The same ramp between two bin values given directly; nothing when
// max <= min. With max 256 there is no 254 tail.
void buildTableAffine(uint8_t* table, int min, int max);
