/*
 * Reads the settings stored with an M-mode column back into the current Doppler record, then
 * redraws the labels from that record.
 */
#include "diag/modem/modem_params.h"

#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/processing/column_modem_params.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/gui/ap_runtime.h"

void adjustParamModeM(int c) {
  if (c < 0 || c >= buff_spectre_length) return;
  ParamDop* p = currentParamDop();
  // The labels are redrawn only for a result of 1, from the record this call has just filled.
  if (recupParamModeM(bufferOrderModeM[c], p) != 1) return;
  affDepth(p, ApWidget("PtLabelDeepValDopp"), "mm");
  affWindow(p, ApWidget("PtLabelWindowValDopp"));
  affPower(p, ApWidget("PtLabelPowerValDopp"), ApWidget("PtLabelTICDopp"), 0);
  affParamModeM(p);
}
