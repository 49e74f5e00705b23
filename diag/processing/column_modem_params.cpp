/*
 * Restores the display settings stored behind an M-mode column's data, for the live display and
 * for the given record alike.
 */
#include "diag/processing/column_modem_params.h"

#include "diag/state/diag_globals.h"

namespace {

// Offsets of the settings after the column's data.
enum : int { kM = 0, kDepthModeM = 1, kGain = 2, kDepth = 3, kGate = 5, kPower = 6 };
constexpr int kSettingsAt = 32;

}  // namespace

int recupParamModeM(const uint8_t* column, ParamDop* p) {
  if (!column || !p) return -1;
  const uint8_t* s = column + kSettingsAt;
  CurrentParamSpectre.modeMValue[0] = s[kDepthModeM];
  CurrentParamSpectre.modeMGain[0] = s[kGain];
  p->spectre.modeMValue[0] = s[kDepthModeM];
  p->spectre.modeMGain[0] = s[kGain];
  // The depth is stored twice; offset 4 is skipped, so the gate is read from offset 5.
  p->depth = s[kDepth];
  p->gate = s[kGate];
  p->powerconsigne = s[kPower];
  return s[kM];
}
