/*
 * Holds the display tables and refills them in place. The per-gate forms check the gate and pass
 * its 256 entries to the overload taking a pointer; the logarithmic and decibel tables share one
 * curve and differ only in scale.
 */
#include "common/display/transfer_tables.h"

#include <algorithm>
#include <cmath>

#include "common/processing/round_value.h"

uint8_t tableaffine[4 * 256];
uint8_t tablelog[256];
uint8_t tableDB[256];

void setParamAffineSpectre(int gate, int gain, int thresholdPercent) {
  if (gate < 0 || gate > 3) return;
  setParamAffineSpectre(tableaffine + gate * 256, gain, thresholdPercent);
}

void buildTableAffine(int gate, int min, int max) {
  if (gate < 0 || gate > 3) return;
  buildTableAffine(tableaffine + gate * 256, min, max);
}

namespace {

void buildLogCurve(uint8_t* table, float min, float max, double scale) {
  // Written as negations so that NaN is refused too; max above 1 keeps the divisor ln(max)
  // positive.
  if (!(min > 0) || !(max > 1)) return;
  // The factor is 1/256, so the last entry lies one step short of max.
  const double step = (double(max) - double(min)) * 0.00390625;
  const double factor = scale / std::log(double(max));
  float x = min;
  for (int i = 0; i < 256; ++i) {
    // Below x = 1 the logarithm is negative; the table holds 0..255 only.
    table[i] = uint8_t(std::clamp(roundValue(std::log(double(x)) * factor), 0, 255));
    x = float(double(x) + step);
  }
}

}  // namespace

void buildTableLog(float min, float max) { buildLogCurve(tablelog, min, max, 255.0); }
void buildTableDB(float min, float max) { buildLogCurve(tableDB, min, max, 82.0); }
