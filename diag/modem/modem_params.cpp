#include "diag/modem/modem_params.h"

#include "common/display/modem_image.h"
#include "common/display/transfer_tables.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"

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
  p->depth = s[kDepth];
  p->gate = s[kGate];
  p->powerconsigne = s[kPower];
  return s[kM];
}

void adjustParamModeM(int c) {
  if (c < 0 || c >= buff_spectre_length) return;
  ParamDop* p = currentParamDop();
  if (recupParamModeM(bufferOrderModeM[c], p) != 1) return;
  affDepth(p, ApWidget("PtLabelDeepValDopp"), "mm");
  affWindow(p, ApWidget("PtLabelWindowValDopp"));
  affPower(p, ApWidget("PtLabelPowerValDopp"), ApWidget("PtLabelTICDopp"), 0);
  affParamModeM(p);
}

void setGainTablesForVessel(const ParamDop* p) {
  if (!p) return;
  setParamAffineSpectre(0, p->gain, p->spectre.threshold);
  setParamAffineModeM(p->spectre.modeMGain[0], p->spectre.modeMThreshold);
}
