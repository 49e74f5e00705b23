// Spectrum display parameters (`CurrentParamSpectre`), 68 bytes, stored in
// presets and archives as they lie in memory.
#pragma once
#include <cstddef>
#include <cstdint>

struct ParamSpectre {
  int32_t modeM;             // 0: M-mode shown
  int32_t showForward;       // 1: forward curves / indices shown
  int32_t showReverse;       // 2: reverse curves / indices shown
  int32_t smoothing;         // 3: 1 = the displayed spectrum is the smoothed one
  int32_t noSpectrum;        // 4: 1 = bins blanked, only curves and markers
  int32_t word5;             // 5: stored and restored as it stands
  int32_t affineCorrection;  // 6
  int32_t word7;             // 7: stored and restored as it stands
  int32_t paletteMin;        // 8
  int32_t paletteMax;        // 9
  int32_t threshold;         // 10: display threshold, percent
  float coefA;               // 11: envelope coefficient K1 (noise weight)
  float coefX;               // 12: envelope coefficient K2 (peak weight)
  float coefS;               // 13: envelope coefficient K3 (confirmation area)
  uint8_t modeMValue[2];     // bytes 56, 57
  uint8_t modeMGain[2];      // bytes 58, 59: M-mode gain of units 0 and 1
  int32_t modeMThreshold;    // 15: percent
  int32_t word16;            // 16
};
static_assert(sizeof(ParamSpectre) == 68);
static_assert(offsetof(ParamSpectre, coefA) == 44);
static_assert(offsetof(ParamSpectre, modeMValue) == 56);
static_assert(offsetof(ParamSpectre, word16) == 64);

// Byte by byte, like a memory comparison: 0 when both records are equal,
// else the sign of the first differing byte of a less that of b.
int getSpectrumParameterChange(const ParamSpectre* a, const ParamSpectre* b);

// Defaults; word 5 is left as it was.
void initStructParamSpectre(ParamSpectre& p);

// The three envelope coefficients for a probe: 4, 2, 2 for a TO probe of
// frequency code 4, else 4, 4, 2.
void initCoefEnveloppe(ParamSpectre& p, int freqCode, bool toProbe);

// Probe types 11 and 15 are the TO probes.
inline bool isTOProbe(int probeType) { return probeType == 11 || probeType == 15; }
