/*
 * Steps the sweep speed and the Doppler baseline by fixed rules; apart from setSpeedDopp, which
 * writes the global speedDopp, the functions depend on their arguments alone.
 */
#include "diag/board/speed_rules.h"

#include <algorithm>

#include "diag/state/diag_globals.h"

int nextSpeedCode(int code) {
  switch (code) {
    case 0: return 10;
    case 10: return 20;
    case 20: return 30;
    default: return 0;
  }
}

int speedFactorOf(int code) {
  switch (code) {
    case 0: return 1;
    case 10: return 2;
    case 20: return 4;
    case 30: return 8;
    default: return 0;
  }
}

BaselineStep baselineShiftUp(int shift, const int cursor[2]) {
  const bool wrap = shift >= 112;
  const int delta = wrap ? -112 : 16;
  BaselineStep s{wrap ? 0 : shift + 16, {}};
  // The clamp loses distance, so a step up and a step down need not cancel: a cursor at 120 goes
  // to 127, then to 111.
  for (int k = 0; k < 2; ++k) s.cursor[k] = std::clamp(cursor[k] + delta, 0, 127);
  return s;
}

BaselineStep baselineShiftDown(int shift, const int cursor[2]) {
  BaselineStep s{std::max(shift - 16, 0), {}};
  for (int k = 0; k < 2; ++k) s.cursor[k] = std::clamp(cursor[k] - 16, 0, 127);
  return s;
}

void setSpeedDopp(int speedCode) {
  // Any other code leaves the sweep as it was.
  if (const int factor = speedFactorOf(speedCode)) speedDopp = factor;
}
