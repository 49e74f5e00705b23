/*
 * Sets the program-wide spectrum and M-mode transfer tables from one record; a null record leaves
 * both unchanged.
 */
#include "diag/processing/gain_tables.h"

#include "common/display/modem_image.h"
#include "common/display/transfer_tables.h"

void setGainTablesForVessel(const ParamDop* p) {
  if (!p) return;
  setParamAffineSpectre(0, p->gain, p->spectre.threshold);
  setParamAffineModeM(p->spectre.modeMGain[0], p->spectre.modeMThreshold);
}
