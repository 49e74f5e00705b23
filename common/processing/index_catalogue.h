// The beat-to-beat index catalogue (`TabIndiceSRC`), its formulas, and the
// evaluation of one live index entry: formula, clamp, 3-tap smoothing,
// validity.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/processing/param_to.h"

// One catalogue row, and with the same 64-byte layout each live entry.
struct StructIndice {
  int16_t id;         // catalogue row
  int16_t decimals;
  int16_t trendCode;  // 20 in row 0, else 0
  int16_t pad0;
  float value;
  float scaleMin;
  float scaleMax;
  float trendRef;
  float trendMin;
  float trendMax;
  float clampMin;
  float clampMax;
  int8_t nameNo;
  int8_t unitNo;
  int16_t pad1;
  uint32_t formulaSlot;  // stored pointer slot, kept 0: the formula follows from `id`
  uint8_t needsBeat;
  uint8_t group;
  uint8_t unitCondition;   // 0 any, 1 kHz display only, 2 cm/s display only
  uint8_t curveCondition;  // 7 any, else bits of the curve choice (1 max, 2 mean, 4 directional)
  float filterY1;  // catalogue: smoothing switch; live entry: filter state y1
  float filterY2;
  uint8_t valid;
  uint8_t mark;
  int16_t pad2;
};
static_assert(sizeof(StructIndice) == 64);
static_assert(offsetof(StructIndice, value) == 8);
static_assert(offsetof(StructIndice, trendRef) == 20);
static_assert(offsetof(StructIndice, clampMin) == 32);
static_assert(offsetof(StructIndice, formulaSlot) == 44);
static_assert(offsetof(StructIndice, filterY1) == 52);
static_assert(offsetof(StructIndice, valid) == 60);

inline constexpr int kNbIndices = 25;

// The inputs of the formulas for one beat (`Calcul_i`, `CalculN_i`). Held in
// memory only; the per-beat sums are 32-bit because a slow beat (300 columns
// of 130 bins) passes 16 bits.
struct CalculIndice {
  uint16_t sysMean;    // Ys, bins
  uint16_t sysHeight;  // Vs, bins
  uint16_t edHeight;   // Vd, bins
  uint16_t edMean;     // Yd, bins
  int16_t minHeight;   // Vmin
  float frequency;     // F, MHz
  uint16_t period;     // P, columns
  int16_t riseTime;    // Tr, columns (TO)
  int32_t sumHeights;  // sum of V over the beat
  int32_t sumMeans;    // sum of Y over the beat
  uint8_t diameter;    // d, mm
  float resolution;    // R, Hz a bin
  int8_t angle;        // degrees
  uint8_t noBeat;      // 1 after more than 600 columns without a counted beat
  uint8_t flowTime;    // FT, columns (TO)
  uint16_t flowArea;   // A (TO)
};

// Smoothing coefficients of all indices (`filter1`..`filter3`).
struct IndexFilter {
  float f1 = 1.0f;
  float f2 = 0.0f;
  float f3 = 0.0f;
};

// Selects the coefficient set of a filter level (2..5; others: none).
void activateFilter(IndexFilter& f, int level);

// The catalogue, 25 rows; the trend scale dialog writes the scales and alarms
// an index takes the next time it is put into a trend.
extern StructIndice TabIndiceSRC[kNbIndices];

// The formula of catalogue row `row` (rows 1 and 19 share theirs).
float indexFormula(int row, const CalculIndice& in, const ParamTO& to);

// The common tail of every index evaluation: clamp x to [lo, hi], store it,
// smooth it with the entry's filter state when `smooth`, clamp again. Returns
// the result; `valid` is cleared when either clamp bit.
float clampSmoothIndex(StructIndice& e, float x, float lo, float hi, bool smooth, const IndexFilter& f,
                       uint8_t& valid);

// Evaluates entry `e` with inputs `in`: formula, clamp to the catalogue
// row's range, smoothing, clamp again, beat validity. Returns the value.
float calculeindice(StructIndice& e, const CalculIndice& in, const IndexFilter& f, const ParamTO& to);

// Probe conditions: class 0 TO probes, 1..4 the others.
extern const int32_t TabIndiceProbe[5][kNbIndices];

// 1 when catalogue row `row` may be chosen for probe class `probeClass`,
// display unit `unit` (1 kHz, 2 cm/s) and curve choice `curve`.
int checkIndiceValid(int probeClass, int unit, int curve, int row);

// The formulas under their own names.
float RF_CalculePPS(const CalculIndice&, const ParamTO&);
float RF_CalculeVMXs(const CalculIndice&, const ParamTO&);
float RF_CalculeSYSx(const CalculIndice&, const ParamTO&);
float RF_CalculeVMYs(const CalculIndice&, const ParamTO&);
float RF_CalculeSYS(const CalculIndice&, const ParamTO&);
float RF_CalculeVMXd(const CalculIndice&, const ParamTO&);
float RF_CalculeDISx(const CalculIndice&, const ParamTO&);
float RF_CalculeVMYd(const CalculIndice&, const ParamTO&);
float RF_CalculeDIS(const CalculIndice&, const ParamTO&);
float RF_CalculeIR(const CalculIndice&, const ParamTO&);
float RF_CalculeIP2(const CalculIndice&, const ParamTO&);
float RF_CalculeSD(const CalculIndice&, const ParamTO&);
float RF_CalculeVMXM(const CalculIndice&, const ParamTO&);
float RF_CalculeVMYM(const CalculIndice&, const ParamTO&);
float RF_CalculeSVL(const CalculIndice&, const ParamTO&);
float RF_CalculeDBT(const CalculIndice&, const ParamTO&);
float RF_CalculeCOdx(const CalculIndice&, const ParamTO&);
float RF_CalculeFLT(const CalculIndice&, const ParamTO&);
float RF_CalculeFLTC(const CalculIndice&, const ParamTO&);
float RF_CalculeMA(const CalculIndice&, const ParamTO&);
float RF_CalculeDE(const CalculIndice&, const ParamTO&);
float RF_CalculeIC(const CalculIndice&, const ParamTO&);
float RF_CalculeSTI(const CalculIndice&, const ParamTO&);
float RF_CalculeTSVR(const CalculIndice&, const ParamTO&);
