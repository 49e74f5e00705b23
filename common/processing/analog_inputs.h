// Analog-input indices of the optional module: four entries fed once a
// second from the first four analog inputs of gate 0's columns, each in the
// unit of its analog-input slot.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/processing/index_catalogue.h"

#pragma pack(push, 4)
// One analog-input slot (`InputIndexList` entry), 164 bytes as stored in
// presets and archives.
struct InputIndex {
  int32_t word0;  // kept
  char name[60];
  char unit[20];
  int32_t word84;  // kept
  double clampMin;
  double clampMax;
  double trendMin;
  double trendMax;
  double displayMin;
  double displayMax;
  double gain;
  double offset;
  double decimals;
  int32_t word160;
};
#pragma pack(pop)
static_assert(sizeof(InputIndex) == 164);
static_assert(offsetof(InputIndex, unit) == 64);
static_assert(offsetof(InputIndex, clampMin) == 88);
static_assert(offsetof(InputIndex, gain) == 136);
static_assert(offsetof(InputIndex, word160) == 160);

inline constexpr int kNbInputEntries = 4;

// The eight analog-input catalogue rows.
extern const StructIndice TabInputSRC[8];
extern const char* const str_input_indice[8];
extern const char* const list_input_unit[8];
extern const char* const str_input_unit[8];

// The display texts of an analog-input entry (fixed buffers, no allocation).
// The unit is text typed by the operator or read from a file: it is shown
// after the number, never used as a format.
struct InputIndexTexts {
  char name[60];
  char unit[20];
};

// Most decimals an input value is shown with.
inline constexpr int kMaxInputDecimals = 6;

// The analog-input indices of the program.
struct AnalogInputIndices {
  StructIndice TabInputIndice[kNbInputEntries];
  float Calcul_Input[kNbInputEntries][6];  // the sixth value is the converted input
  InputIndex InputIndexList[kNbInputEntries];
  InputIndexTexts texts[kNbInputEntries];
};

// (raw x 10 x 3.0517578e-5) x gain + offset, each step in single precision:
// the signed 16-bit input covers +-10 V, then the slot's linear scale.
float convertInputUnit(int16_t raw, double gain, double offset);
float convertInputUnit(int16_t raw, int k, const AnalogInputIndices& a);

// The formula of the analog-input entries: the converted value.
float RF_CalculeInput(const float* calculInput);

// Clamp to the entry's own range, smooth always, clamp again.
float calculInputIndice(StructIndice& e, const float* calculInput, const IndexFilter& f);

// Converts the first four inputs of a column and recomputes the four entries.
void updateInputIndices(AnalogInputIndices& a, const int16_t* inputs, const IndexFilter& f);

// Catalogue rows 0..3 into the entries, and each slot's defaults.
void setInputIndices(AnalogInputIndices& a);

// Texts and limits of entry k from slot k.
void fillStructTabInput(AnalogInputIndices& a, int k);

// The value of an entry as shown: the number with `decimals` (bounded to
// 0..kMaxInputDecimals), a space and the unit as it stands.
void inputValueText(char* out, size_t size, double value, int decimals, const char* unit);

// Clears the converted inputs and puts each entry at its clamp minimum.
void initInputIndices(AnalogInputIndices& a);
