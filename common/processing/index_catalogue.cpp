/*
 * Computes index values from the measurements of a beat and decides which indices a setup may
 * offer. calculeindice picks the formula by the entry's id, then limits and smooths the result
 * through clampSmoothIndex, which keeps its filter history in the live entry. The catalogue, the
 * formula table and the probe table share one id order, so a row added or moved in one has to
 * change in all three. Several formulas signal a missing measurement with a value outside their
 * catalogue range, which the clamp turns into a limit value marked invalid.
 */
#include "common/processing/index_catalogue.h"

#include <cmath>

#include "common/processing/round_value.h"
#include "common/processing/velocity.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float vel(const CalculIndice& in, float bins) {
  return dopplerVelocity(bins, in.resolution, in.frequency, float(in.angle));
}

float khz(const CalculIndice& in, float bins) { return dopplerFrequencyKHz(bins, in.resolution); }

// Flow (l/min) through the vessel's section at velocity v (cm/s).
float flowOf(const CalculIndice& in, float v) {
  const float d = float(in.diameter);
  // Diameter in mm and velocity in cm/s: d * d * pi / 4 * 0.01 is the section in cm2, and 0.06
  // turns cm3/s into l/min. The constants 0.0001 * 6 combine both factors. A 20 mm vessel at 20
  // cm/s gives about 3.77 l/min.
  return d * v * d * kPi * 0.0001f * 6.0f * 0.25f;
}

// Mean over the beat of a per-column sum; a zero period gives 0 instead of dividing.
float perBeat(int32_t sum, uint16_t period) { return period ? float(sum) / float(period) : 0.0f; }

constexpr StructIndice row(int id, int nameNo, int unitNo, int decimals, float lo, float hi, int beat,
                           int group, int unitCond, int curve, int mark) {
  StructIndice e{};
  e.id = int16_t(id);
  e.decimals = int16_t(decimals);
  e.trendCode = int16_t(id == 0 ? 20 : 0);
  e.value = 0.0f;
  e.scaleMin = lo;
  e.scaleMax = hi;
  e.trendRef = hi;
  e.trendMin = lo;
  e.trendMax = hi;
  e.clampMin = lo;
  e.clampMax = hi;
  e.nameNo = int8_t(nameNo);
  e.unitNo = int8_t(unitNo);
  e.needsBeat = uint8_t(beat);
  e.group = uint8_t(group);
  e.unitCondition = uint8_t(unitCond);
  e.curveCondition = uint8_t(curve);
  // In the catalogue this is a flag that calculeindice tests against zero; in a live entry the
  // same field holds the previous filter output.
  e.filterY1 = 1.0f;  // smoothing on
  e.filterY2 = 0.0f;
  e.mark = uint8_t(mark);
  return e;
}

using Formula = float (*)(const CalculIndice&, const ParamTO&);

// Indexed by catalogue id. Ids 1 and 19 share RF_CalculeVMXs: their rows differ in group, unit
// condition and curve condition, not in the computation.
const Formula kFormulas[kNbIndices] = {
    RF_CalculePPS,  RF_CalculeVMXs, RF_CalculeSYSx, RF_CalculeVMYs, RF_CalculeSYS,
    RF_CalculeVMXd, RF_CalculeDISx, RF_CalculeVMYd, RF_CalculeDIS,  RF_CalculeIR,
    RF_CalculeIP2,  RF_CalculeSD,   RF_CalculeVMXM, RF_CalculeVMYM, RF_CalculeSVL,
    RF_CalculeDBT,  RF_CalculeCOdx, RF_CalculeFLT,  RF_CalculeFLTC, RF_CalculeVMXs,
    RF_CalculeMA,   RF_CalculeDE,   RF_CalculeIC,   RF_CalculeSTI,  RF_CalculeTSVR,
};

}  // namespace

// Each row must sit at the position of its id, because lookups index by id without comparing it.
StructIndice TabIndiceSRC[kNbIndices] = {
    row(0, 0, 4, 0, 20, 400, 1, 1, 0, 7, 1),      row(1, 1, 0, 0, 0, 500, 1, 1, 2, 5, 1),
    row(2, 11, 1, 1, 0, 25, 1, 1, 1, 5, 1),       row(3, 2, 0, 0, 0, 500, 1, 1, 2, 2, 0),
    row(4, 9, 1, 1, 0, 25, 1, 1, 1, 2, 0),        row(5, 3, 0, 0, 0, 500, 1, 1, 2, 5, 1),
    row(6, 10, 1, 1, 0, 25, 1, 1, 1, 5, 1),       row(7, 4, 0, 0, 0, 500, 1, 1, 2, 2, 0),
    row(8, 8, 1, 1, 0, 25, 1, 1, 1, 2, 0),        row(9, 5, 5, 2, 0, 1, 1, 1, 0, 7, 1),
    row(10, 6, 5, 2, 0, 15, 1, 1, 0, 7, 1),       row(11, 7, 5, 2, 0, 10, 1, 1, 0, 7, 1),
    row(12, 13, 0, 0, 0, 500, 0, 1, 2, 5, 1),     row(13, 12, 0, 0, 0, 500, 0, 1, 2, 2, 0),
    row(14, 14, 6, 0, 0, 1000, 1, 3, 0, 7, 0),    row(15, 15, 3, 2, 0, 20, 0, 1, 0, 7, 0),
    row(16, 19, 3, 1, 0, 25, 1, 3, 0, 7, 0),      row(17, 18, 8, 0, 0, 1000, 1, 3, 0, 7, 0),
    row(18, 20, 8, 0, 0, 1000, 1, 3, 0, 7, 0),    row(19, 21, 0, 0, 0, 500, 1, 3, 0, 7, 1),
    row(20, 22, 10, 1, 0, 1000, 1, 3, 0, 7, 0),   row(21, 23, 7, 0, 0, 1000, 1, 2, 0, 7, 0),
    row(22, 24, 12, 1, 0, 200, 1, 2, 0, 7, 0),    row(23, 16, 5, 2, 0.32f, 0.9f, 0, 1, 0, 7, 0),
    row(24, 17, 13, 2, 0, 10, 0, 3, 0, 7, 0),
};

// First index is the probe class, second the catalogue id. Class 0 opens a different set from the
// other four, which are identical; id 0 is the one index open to all five.
const int32_t TabIndiceProbe[5][kNbIndices] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0},
};

// The three coefficients of each level add up to 1, so a steady input settles at its own value:
// 0.18 + 1.27 - 0.45 = 1. A smaller f1 follows changes more slowly; levels outside 2..5 pass the
// input through.
void activateFilter(IndexFilter& f, int level) {
  switch (level) {
    case 2: f = {0.18f, 1.27f, -0.45f}; break;
    case 3: f = {0.064f, 1.58f, -0.644f}; break;
    case 4: f = {0.032f, 1.70f, -0.732f}; break;
    case 5: f = {0.016f, 1.79f, -0.806f}; break;
    default: f = {1.0f, 0.0f, 0.0f}; break;
  }
}

float RF_CalculePPS(const CalculIndice& in, const ParamTO&) {
  // The period counts columns of 5 ms, hence 60000 / 5 = 12000. The division drops the fraction:
  // 170 columns give 70.
  return in.period ? float(12000 / in.period) : 0.0f;
}
float RF_CalculeVMXs(const CalculIndice& in, const ParamTO&) { return vel(in, in.sysHeight); }
float RF_CalculeSYSx(const CalculIndice& in, const ParamTO&) { return khz(in, in.sysHeight); }
float RF_CalculeVMYs(const CalculIndice& in, const ParamTO&) { return vel(in, in.sysMean); }
float RF_CalculeSYS(const CalculIndice& in, const ParamTO&) { return khz(in, in.sysMean); }
float RF_CalculeVMXd(const CalculIndice& in, const ParamTO&) { return vel(in, in.edHeight); }
float RF_CalculeDISx(const CalculIndice& in, const ParamTO&) { return khz(in, in.edHeight); }
float RF_CalculeVMYd(const CalculIndice& in, const ParamTO&) { return vel(in, in.edMean); }
float RF_CalculeDIS(const CalculIndice& in, const ParamTO&) { return khz(in, in.edMean); }

float RF_CalculeIR(const CalculIndice& in, const ParamTO&) {
  if (in.sysHeight == 0) return 0.0f;
  return float(int(in.sysHeight) - int(in.edHeight)) / float(in.sysHeight);
}

float RF_CalculeIP2(const CalculIndice& in, const ParamTO&) {
  if (in.period == 0) return 0.0f;
  const float mean = perBeat(in.sumHeights, in.period);
  if (int(in.minHeight) < int(in.sysHeight) && mean != 0.0f)
    return float(int(in.sysHeight) - int(in.minHeight)) / mean;
  // Lies below this row's lower limit of 0, so the clamp returns 0 and clears validity.
  return -0.1f;
}

float RF_CalculeSD(const CalculIndice& in, const ParamTO&) {
  // Lies above this row's upper limit of 10, so a missing end height shows as 10 and invalid.
  // Widening the range past 11.1 would make it pass as a measurement.
  if (in.edHeight == 0) return 11.1f;
  return float(in.sysHeight) / float(in.edHeight);
}

float RF_CalculeVMXM(const CalculIndice& in, const ParamTO&) {
  if (in.period == 0) return -0.1f;
  return vel(in, perBeat(in.sumHeights, in.period));
}

float RF_CalculeVMYM(const CalculIndice& in, const ParamTO&) {
  return vel(in, perBeat(in.sumMeans, in.period));
}

float RF_CalculeSVL(const CalculIndice& in, const ParamTO&) {
  const float d = float(in.diameter);
  // flowArea is a sum over columns, and 200 columns make a second, so the division by 200 yields a
  // distance in cm. Times the section in cm2 it is a volume in ml: 20 cm through a 20 mm vessel
  // gives about 63.
  return vel(in, in.flowArea) * d * d * kPi * 0.01f * 0.25f / 200.0f;
}

float RF_CalculeDBT(const CalculIndice& in, const ParamTO&) {
  // Above the row's upper limit of 20, so it ends up marked invalid.
  if (in.period == 0) return 100.1f;
  return flowOf(in, vel(in, perBeat(in.sumMeans, in.period)));
}

float RF_CalculeCOdx(const CalculIndice& in, const ParamTO&) {
  if (in.period == 0) return 0.0f;
  return flowOf(in, vel(in, perBeat(in.flowArea, in.period)));
}

float RF_CalculeFLT(const CalculIndice& in, const ParamTO&) { return float(in.flowTime) * 5.0f; }

// Flow time in ms divided by the square root of the period in seconds: 60 columns of flow in a
// beat of 160 give 300 / sqrt(0.8), about 335.
float RF_CalculeFLTC(const CalculIndice& in, const ParamTO&) {
  const float p = float(in.period) * 5.0f * 0.001f;
  if (!(p > 0.0f)) return 0.0f;
  const float ft = 1000.0f * float(in.flowTime) * 5.0f * 0.001f;
  const float root = std::sqrt(p);
  return root != 0.0f ? ft / root : ft;
}

float RF_CalculeMA(const CalculIndice& in, const ParamTO&) {
  if (1000.0f * in.frequency == 0.0f) return 0.0f;
  const float dv = vel(in, in.sysHeight) - vel(in, in.edHeight);
  // Rise time in units of 10 ms, which makes cm/s over t come out in m/s2: a rise of 80 cm/s in 20
  // columns gives 80 / 10 = 8.
  const float t = float(in.riseTime) * 5.0f * 0.1f;
  return in.riseTime != 0 ? dv / t : dv;
}

float RF_CalculeDE(const CalculIndice& in, const ParamTO&) {
  if (in.period == 0) return 0.0f;
  const float v = vel(in, float(in.flowArea / in.period));
  // Seconds times mm/s, so the result is a distance in mm: 160 columns at 20 cm/s give 160.
  return float(roundValue(float(in.period) * (10.0f * v) / 200.0f));
}

float RF_CalculeIC(const CalculIndice& in, const ParamTO& to) {
  // The factor 100 cancels the one in bodySurface100: a flow of 5 over a surface of 180 gives 500
  // / 180, about 2.78.
  const float c =
      in.period == 0 ? 0.0f : float(roundValue(flowOf(in, vel(in, perBeat(in.flowArea, in.period))))) * 100.0f;
  const int b = bodySurface100(to);
  return b != 0 ? c / float(b) : c;
}

// Computes 0.9 * (1 - mean / height) in whole hundredths, truncating at each division. Mean 30 and
// height 90 give t = -33, u = 60 and 0.60. The early 0 is below the row's minimum of 0.32, so it
// is marked invalid.
float RF_CalculeSTI(const CalculIndice& in, const ParamTO&) {
  if (!(in.sysHeight > in.sysMean && in.sysHeight > 10)) return 0.0f;
  const int t = -100 * int(in.sysMean) / int(in.sysHeight);
  const int u = (t * 9 + 900) / 10;
  return float(u) / 100.0f;
}

float RF_CalculeTSVR(const CalculIndice& in, const ParamTO& to) {
  // Pressure must be 30..299 and flow from 1 up to but not including 25; otherwise -1 falls below
  // the row's minimum and is marked invalid. Pressure 90 at a flow of 5 gives 1.44.
  if (to.pressure < 30 || to.pressure > 299 || in.period == 0) return -1.0f;
  const float q = flowOf(in, vel(in, perBeat(in.flowArea, in.period)));
  if (q >= 1.0f && q < 25.0f) return float(to.pressure) * 80.0f / q / 1000.0f;
  return -1.0f;
}

float indexFormula(int r, const CalculIndice& in, const ParamTO& to) {
  if (r < 0 || r >= kNbIndices) return 0.0f;
  return kFormulas[r](in, to);
}

// Clears valid on a clamp but never sets it, so the caller must start it at 1. The input is
// clamped before filtering to keep outliers out of the history. From a zero history, a steady 100
// at level 2 gives 18, then 40.86.
float clampSmoothIndex(StructIndice& e, float x, float lo, float hi, bool smooth, const IndexFilter& f,
                       uint8_t& valid) {
  auto clamp = [&](float v) {
    if (v > hi) {
      v = hi;
      valid = 0;
    }
    if (v < lo) {
      v = lo;
      valid = 0;
    }
    return v;
  };
  x = clamp(x);
  e.value = x;
  if (smooth) {
    const float y = f.f1 * x + f.f2 * e.filterY1 + f.f3 * e.filterY2;
    e.filterY2 = e.filterY1;
    e.filterY1 = y;
    x = y;
  }
  // The second-order filter can overshoot its input, so its output needs its own clamp; the
  // history keeps the unclamped y.
  return clamp(x);
}

float calculeindice(StructIndice& e, const CalculIndice& in, const IndexFilter& f, const ParamTO& to) {
  if (e.id < 0 || e.id >= kNbIndices) {  // not a catalogue entry: nothing to compute
    e.valid = 0;
    return e.value;
  }
  // Limits and the smoothing flag come from the catalogue, not from the live entry, which supplies
  // the id, the filter history and needsBeat.
  const StructIndice& cat = TabIndiceSRC[e.id];
  uint8_t valid = 1;
  float x = clampSmoothIndex(e, indexFormula(e.id, in, to), cat.clampMin, cat.clampMax, cat.filterY1 != 0.0f, f,
                             valid);
  // Without a beat the value is still computed and the filter still advances; only validity is
  // dropped.
  if (in.noBeat && e.needsBeat) valid = 0;
  e.value = x;
  e.valid = valid;
  return x;
}

int checkIndiceValid(int probeClass, int unit, int curve, int r) {
  if (r < 0 || r >= kNbIndices || probeClass < 0 || probeClass > 4) return 0;
  const StructIndice& cat = TabIndiceSRC[r];
  // Condition 0 accepts either unit.
  if (cat.unitCondition != 0 && cat.unitCondition != unit) return 0;
  // Condition 7 accepts whatever curve is passed, even 0; other conditions are bit masks, so 5
  // accepts curve 1 or 4 and refuses 2.
  if (cat.curveCondition != 7 && (cat.curveCondition & curve) == 0) return 0;
  return TabIndiceProbe[probeClass][r] == 1 ? 1 : 0;
}
