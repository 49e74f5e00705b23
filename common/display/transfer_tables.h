// The display transfer tables of the four gates and the two tables of the
// other transfer curves. The ramps themselves are built by the processing's
// table builders; these are the per-gate forms the controls call.
#pragma once
#include <cstdint>

#include "common/processing/transfer_table.h"

// One 256-entry table per gate: entries g x 256 .. g x 256 + 255.
extern uint8_t tableaffine[4 * 256];
// Logarithmic and decibel transfer curves (nothing selects them for drawing).
extern uint8_t tablelog[256];
extern uint8_t tableDB[256];

// The gate's table from its display gain and the display threshold; the old
// table stays when the threshold leaves no ramp. Gates outside 0..3 are ignored.
void setParamAffineSpectre(int gate, int gain, int thresholdPercent);
// The gate's table from two bin values (the palette sliders); nothing when max <= min.
void buildTableAffine(int gate, int min, int max);

// 256 steps from min to max: ln(x) x 255 / ln(max) (tablelog) and
// ln(x) x 82 / ln(max) (tableDB), to the nearest integer, held in 0..255.
// Nothing is written when min <= 0 or max <= 1 (no logarithm to take).
void buildTableLog(float min, float max);
void buildTableDB(float min, float max);
