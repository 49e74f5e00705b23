/*
 * Sets the default spectrum display parameters and envelope coefficients, and compares two
 * parameter records.
 */
#include "common/processing/param_spectre.h"

#include <cstring>

int getSpectrumParameterChange(const ParamSpectre* a, const ParamSpectre* b) {
  // The record has no padding, so only field bytes are compared. Floats count by their bits: 0.0
  // and -0.0 differ.
  const int r = std::memcmp(a, b, sizeof(ParamSpectre));
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void initStructParamSpectre(ParamSpectre& p) {
  p.modeM = 0;
  p.showForward = 1;
  p.showReverse = 0;
  p.smoothing = 0;
  p.noSpectrum = 0;
  p.affineCorrection = 1;
  p.word7 = 0;
  p.paletteMin = 32;
  p.paletteMax = 256;
  p.threshold = 20;
  p.coefA = 4.0f;
  p.coefX = 4.0f;
  p.coefS = 2.0f;
  p.modeMValue[0] = p.modeMValue[1] = 28;
  p.modeMGain[0] = p.modeMGain[1] = 6;
  p.modeMThreshold = 20;
  p.word16 = 100;
}

void initCoefEnveloppe(ParamSpectre& p, int freqCode, bool toProbe) {
  p.coefA = 4.0f;
  p.coefX = (freqCode == 4 && toProbe) ? 2.0f : 4.0f;
  p.coefS = 2.0f;
}
