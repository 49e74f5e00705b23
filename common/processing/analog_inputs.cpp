/*
 * Turns raw 16-bit analog inputs into clamped, smoothed index values with a name, a unit and
 * limits. The slots in InputIndexList hold the settings, and the entries in TabInputIndice hold
 * the working copy the calculation uses. setInputIndices loads defaults into both,
 * fillStructTabInput carries a slot's later changes to its entry and texts, and initInputIndices
 * then starts the values from the resulting clamp minimum. After that, updateInputIndices converts
 * and recomputes all four entries on each call.
 */
#include "common/processing/analog_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/processing/round_value.h"

namespace {

// The same number serves as id, name index and unit index, so it must stay within the
// eight-element text tables. Fields not set here are zero.
constexpr StructIndice inputRow(int i) {
  StructIndice e{};
  e.id = int16_t(i);
  e.decimals = 1;
  e.scaleMin = 0.0f;
  e.scaleMax = 10.0f;
  e.trendRef = 10.0f;
  e.trendMin = 0.0f;
  e.trendMax = 10.0f;
  e.clampMin = 0.0f;
  e.clampMax = 10.0f;
  e.nameNo = int8_t(i);
  e.unitNo = int8_t(i);
  e.needsBeat = 1;
  e.group = 1;
  e.unitCondition = 0;
  e.curveCondition = 7;
  e.filterY1 = 1.0f;
  return e;
}

// Keeps at most size - 1 characters and zeroes the rest, so the result is terminated even when src
// is cut; size must be at least 1.
void copyText(char* dst, size_t size, const char* src) {
  std::memset(dst, 0, size);
  std::memcpy(dst, src, strnlen(src, size - 1));
}

}  // namespace

const StructIndice TabInputSRC[8] = {inputRow(0), inputRow(1), inputRow(2), inputRow(3),
                                     inputRow(4), inputRow(5), inputRow(6), inputRow(7)};
const char* const str_input_indice[8] = {"Input 0", "Input 1", "Input 2", "Input 3",
                                         "Input 4", "Input 5", "Input 6", "Input 7"};
const char* const list_input_unit[8] = {"V", "V", "V", "V", "V", "V", "V", "V"};
const char* const str_input_unit[8] = {"%2.1f V", "%2.1f V", "%2.1f V", "%2.1f V",
                                       "%2.1f V", "%2.1f V", "%2.1f V", "%2.1f V"};

// With gain 2 and offset 1, raw 16384 gives 5 V, then 11; raw -32768 gives -10 V, then -19.
float convertInputUnit(int16_t raw, double gain, double offset) {
  const float volts = float(raw) * 10.0f * 3.0517578e-5f;
  const float scaled = volts * float(gain);
  return scaled + float(offset);
}

float convertInputUnit(int16_t raw, int k, const AnalogInputIndices& a) {
  const InputIndex& slot = a.InputIndexList[k];
  return convertInputUnit(raw, slot.gain, slot.offset);
}

float RF_CalculeInput(const float* calculInput) { return calculInput[5]; }

float calculInputIndice(StructIndice& e, const float* calculInput, const IndexFilter& f) {
  // The entry's own clamp range (set from its slot), and smoothing always.
  uint8_t valid = 1;
  const float x = clampSmoothIndex(e, RF_CalculeInput(calculInput), e.clampMin, e.clampMax, true, f, valid);
  e.value = x;
  e.valid = valid;
  return x;
}

// `inputs` must hold at least four values. Element 5 is written first because the entry's formula
// reads it.
void updateInputIndices(AnalogInputIndices& a, const int16_t* inputs, const IndexFilter& f) {
  for (int k = 0; k < kNbInputEntries; ++k) {
    a.Calcul_Input[k][5] = convertInputUnit(inputs[k], k, a);
    calculInputIndice(a.TabInputIndice[k], a.Calcul_Input[k], f);
  }
}

// Overwrites any settings already in the slots, but leaves `texts`, word0 and word84 alone.
void setInputIndices(AnalogInputIndices& a) {
  for (int k = 0; k < kNbInputEntries; ++k) {
    StructIndice& e = a.TabInputIndice[k];
    e = TabInputSRC[k];
    InputIndex& s = a.InputIndexList[k];
    copyText(s.name, sizeof s.name, str_input_indice[e.nameNo]);
    copyText(s.unit, sizeof s.unit, list_input_unit[e.unitNo]);
    s.clampMin = e.clampMin;
    s.clampMax = e.clampMax;
    s.trendMin = e.trendMin;
    s.trendMax = e.trendMax;
    s.displayMin = e.scaleMin;
    s.displayMax = e.scaleMax;
    s.gain = 1.0;
    s.offset = 0.0;
    s.decimals = 1.0;
    s.word160 = 0;
  }
}

void fillStructTabInput(AnalogInputIndices& a, int k) {
  if (k < 0 || k >= kNbInputEntries) return;
  const InputIndex& s = a.InputIndexList[k];
  InputIndexTexts& t = a.texts[k];
  char name[61] = {}, unit[21] = {};
  // A stored name or unit may fill its field with no terminator; the extra zero byte in each local
  // buffer ends it.
  std::memcpy(name, s.name, 60);
  std::memcpy(unit, s.unit, 20);
  // Decimals come from presets and archives too: bounded before they are used.
  const double d = s.decimals;
  // NaN or infinity gives 1 decimal; 9 is cut to 6 and -2 raised to 0.
  const int decimals = std::isfinite(d) ? roundValue(std::clamp(d, 0.0, double(kMaxInputDecimals))) : 1;
  copyText(t.name, sizeof t.name, name);
  copyText(t.unit, sizeof t.unit, unit);
  StructIndice& e = a.TabInputIndice[k];
  e.clampMin = float(s.clampMin);
  e.clampMax = float(s.clampMax);
  e.scaleMax = float(s.clampMax);
  e.trendMin = float(s.trendMin);
  e.trendMax = float(s.trendMax);
  e.scaleMin = float(s.displayMin);
  e.trendCode = int16_t(roundValue(s.displayMin));
  e.trendRef = float(s.displayMax);
  e.decimals = int16_t(decimals);
}

// 3.14159 with 2 decimals and "V" gives "3.14 V"; a null unit leaves the trailing space.
void inputValueText(char* out, size_t size, double value, int decimals, const char* unit) {
  std::snprintf(out, size, "%2.*f %s", std::clamp(decimals, 0, kMaxInputDecimals), value, unit ? unit : "");
}

void initInputIndices(AnalogInputIndices& a) {
  std::memset(a.Calcul_Input, 0, sizeof a.Calcul_Input);
  for (StructIndice& e : a.TabInputIndice) e.value = e.filterY1 = e.filterY2 = e.clampMin;
}
