/*
 * Checks the index processing function by function: catalogue formulas, clamps and smoothing,
 * choice conditions, names, Doppler velocity, analogue inputs, live entries and TO patient values.
 * The catalogue tests share the beat built by beat() and work out expectations with vel and
 * flowOf, so a change to that beat shifts many expected values at once. Entries are copied out of
 * TabIndiceSRC before evaluation, because calculeindice writes filter state and validity into the
 * entry it is given. Language and current TO values are global, so the tests that change them set
 * them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/processing/analog_inputs.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "common/processing/live_indices.h"
#include "common/processing/param_to.h"
#include "common/processing/velocity.h"

namespace {

// The period of 150 columns corresponds to 80 beats a minute, and the sums 9000 and 4500 divided
// by it give the means 60 and 30. The 50 columns of flow time make 250 ms. The braces zero the
// remaining fields, so the angle is 0 and noBeat is off.
CalculIndice beat() {
  CalculIndice in{};
  in.sysHeight = 100;  // Vs
  in.edHeight = 40;    // Vd
  in.sysMean = 60;     // Ys
  in.edMean = 20;      // Yd
  in.minHeight = 30;
  in.period = 150;
  in.sumHeights = 9000;  // mean 60
  in.sumMeans = 4500;    // mean 30
  in.frequency = 2.0f;
  in.resolution = 50.0f;
  in.diameter = 20;
  in.flowArea = 3000;
  in.flowTime = 50;
  in.riseTime = 10;
  return in;
}

// Right only for the resolution, frequency and zero angle of beat(), which are worked into the
// constants.
float vel(float bins) { return bins * 50.0f * 77.0f / 2000.0f; }  // 1.925 cm/s a bin
// The two factors of 20 are the diameter set in beat(). For example 30 bins are 57.75 cm/s, which
// gives about 10.89 l/min.
float flowOf(float v) { return 20.0f * v * 20.0f * 3.14159265f * 0.0001f * 6.0f * 0.25f; }

// The default filter coefficients pass a value through unchanged, so each case shows formula and
// clamp alone. When the clamp bites, the limit is returned and validity drops to 0.
TEST(Catalogue, FormulasClampsAndValidity) {
  ParamTO to;
  initParamTO(to);
  // Used by the TSVR cases: 90 * 80 / 7.26 / 1000 is about 0.99.
  to.pressure = 90;
  struct Case {
    const char* name;
    int row;
    void (*tweak)(CalculIndice&);
    float expected;
    int valid;
  };
  // RI is (100 - 40) / 100 = 0.6 and PI is (100 - 30) / 60 = 1.17. With equal heights RI is
  // exactly 0, which lies inside its range and stays valid, while PI at 0 is expected to be
  // invalid. The ejection distance comes to 288.75 and is rounded to 289.
  const Case cases[] = {
      {"heart rate", 0, nullptr, 80.0f, 1},
      {"heart rate of period 0 clamps to 20", 0, [](CalculIndice& i) { i.period = 0; }, 20.0f, 0},
      {"Vs", 1, nullptr, vel(100), 1},
      {"SFmax kHz", 2, nullptr, 5.0f, 1},
      {"Vs mean", 3, nullptr, vel(60), 1},
      {"Vd", 5, nullptr, vel(40), 1},
      {"DFmean kHz", 8, nullptr, 1.0f, 1},
      {"RI", 9, nullptr, 0.6f, 1},
      {"RI with equal heights", 9, [](CalculIndice& i) { i.edHeight = 100; }, 0.0f, 1},
      {"PI", 10, nullptr, (100.0f - 30.0f) / 60.0f, 1},
      {"PI with min not below Vs clamps to 0", 10, [](CalculIndice& i) { i.minHeight = 100; }, 0.0f, 0},
      {"S/D", 11, nullptr, 2.5f, 1},
      {"S/D with Vd 0 is 11.1, clamped", 11, [](CalculIndice& i) { i.edHeight = 0; }, 10.0f, 0},
      {"Aver", 12, nullptr, vel(60), 1},
      {"Vm", 13, nullptr, vel(30), 1},
      {"stroke volume", 14, nullptr, vel(3000) * 400.0f * 3.14159265f * 0.01f * 0.25f / 200.0f, 1},
      {"flow rate", 15, nullptr, flowOf(vel(30)), 1},
      {"cardiac output", 16, nullptr, flowOf(vel(20)), 1},
      {"flow time", 17, nullptr, 250.0f, 1},
      {"corrected flow time", 18, nullptr, 250.0f / std::sqrt(0.75f), 1},
      {"mean acceleration", 20, nullptr, (vel(100) - vel(40)) / 5.0f, 1},
      {"ejection distance", 21, nullptr, std::floor(150.0f * 10.0f * vel(20) / 200.0f + 0.5f), 1},
      {"STI", 23, nullptr, 0.36f, 1},  // t = -60, (-540 + 900) / 10 = 36
      {"STI below 0.32 clamps", 23, [](CalculIndice& i) { i.sysMean = 99; }, 0.32f, 0},
      {"TSVR", 24, nullptr, 90.0f * 80.0f / flowOf(vel(20)) / 1000.0f, 1},
      {"TSVR pressure 29 clamps to 0", 24, nullptr, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalculIndice in = beat();
    if (c.tweak) c.tweak(in);
    ParamTO p = to;
    // A tweak reaches only the beat, not the patient values, so this case is picked by its name.
    // Renaming it in the table alone would leave the pressure at 90 and the expected 0 would fail.
    if (std::string(c.name) == "TSVR pressure 29 clamps to 0") p.pressure = 29;
    StructIndice e = TabIndiceSRC[c.row];
    // In the catalogue filterY1 is a switch set to 1; in a live entry it would be taken for an
    // earlier filter output.
    e.filterY1 = e.filterY2 = 0.0f;
    IndexFilter f;
    const float v = calculeindice(e, in, f, p);
    // The absolute part leaves some tolerance for the cases that expect 0.
    EXPECT_NEAR(v, c.expected, std::fabs(c.expected) * 1e-4f + 1e-4f);
    EXPECT_EQ(e.valid, c.valid);
  }
}

TEST(Catalogue, CardiacIndexUsesTheBodySurface) {
  ParamTO to;
  initParamTO(to);  // 186 cm, 72 kg
  EXPECT_EQ(tab_height(186), 159);
  EXPECT_EQ(tab_weight(72), 123);
  // Agrees with 159 * 123 / 100 = 195.57 cut to a whole number.
  EXPECT_EQ(bodySurface100(to), 195);
  EXPECT_EQ(getdiameterTO(to), 27);
  to.age = 85;
  to.height = 150;
  to.weight = 40;
  EXPECT_EQ(getdiameterTO(to), 27);  // small body, 80 or more
  CalculIndice in = beat();
  const float q = flowOf(vel(20));
  // The patient is by now 150 cm and 40 kg, so the surface is no longer the 195 above. The flow of
  // about 7.26 is rounded to 7 before the division, and it rests on the beat's diameter of 20, not
  // on getdiameterTO.
  EXPECT_NEAR(RF_CalculeIC(in, to), std::floor(q + 0.5f) * 100.0f / float(bodySurface100(to)), 1e-4);
}

// Each coefficient set adds up to 1, so a steady input is finally reached unchanged. From cleared
// states the second output is f1 * x + f2 * f1 * x; f3 has no part yet because the older state is
// still 0. With x = 120, level 2 gives 21.6 + 27.43 = 49.03, which is valid, and level 3 gives
// 7.68 + 12.13 = 19.81, just under the minimum of 20.
TEST(Catalogue, SmoothingFiltersAndBeatValidity) {
  struct Case {
    int level;
    float f1, f2, f3;
    float second;  // value after two beats of a constant 100 bpm
  } cases[] = {
      {2, 0.18f, 1.27f, -0.45f, 0.18f * 120 + 1.27f * 0.18f * 120},
      {3, 0.064f, 1.58f, -0.644f, 0.064f * 120 + 1.58f * 0.064f * 120},
      {4, 0.032f, 1.70f, -0.732f, 0.032f * 120 + 1.70f * 0.032f * 120},
      {5, 0.016f, 1.79f, -0.806f, 0.016f * 120 + 1.79f * 0.016f * 120},
      {0, 1.0f, 0.0f, 0.0f, 120.0f},
      {7, 1.0f, 0.0f, 0.0f, 120.0f},
  };
  ParamTO to;
  initParamTO(to);
  for (const auto& c : cases) {
    IndexFilter f;
    activateFilter(f, c.level);
    EXPECT_FLOAT_EQ(f.f1, c.f1);
    EXPECT_FLOAT_EQ(f.f2, c.f2);
    EXPECT_FLOAT_EQ(f.f3, c.f3);
    StructIndice e = TabIndiceSRC[0];
    e.filterY1 = e.filterY2 = 0.0f;
    CalculIndice in = beat();
    // 100 columns correspond to 120 beats a minute, the input used in the expected values above.
    in.period = 100;
    calculeindice(e, in, f, to);
    const float second = calculeindice(e, in, f, to);
    // Below the clamp minimum while the filter warms up: shown at 20, invalid.
    EXPECT_NEAR(second, std::max(c.second, 20.0f), 1e-3) << c.level;
    EXPECT_EQ(e.valid, c.second >= 20.0f ? 1 : 0) << c.level;
    // The state keeps the smoothed value from before the second clamp, so a displayed limit of 20
    // is not fed back into the filter.
    EXPECT_NEAR(e.filterY1, c.second, 1e-3) << c.level;
  }
  // No beat invalidates the rows that need one, not the others.
  CalculIndice in = beat();
  in.noBeat = 1;
  IndexFilter f;
  // These copies keep the catalogue's 1 in filterY1, which has no effect here because f2 and f3
  // default to 0.
  StructIndice ri = TabIndiceSRC[9], aver = TabIndiceSRC[12];
  calculeindice(ri, in, f, to);
  calculeindice(aver, in, f, to);
  EXPECT_EQ(ri.valid, 0);
  EXPECT_EQ(aver.valid, 1);
}

// A single unmet condition is enough for a refusal. Row 1 passes with class 1, unit 2 and curve 1,
// and fails as soon as the unit becomes 1, the curve 2 or the class 0.
TEST(Catalogue, ChoiceConditions) {
  struct {
    int probeClass, unit, curve, row, ok;
  } cases[] = {
      {1, 2, 1, 1, 1},   // Vs in cm/s on a maximum curve
      {1, 1, 1, 1, 0},   // Vs needs the velocity display
      {1, 2, 2, 1, 0},   // Vs needs a maximum or directional curve
      {1, 2, 4, 1, 1},
      {1, 1, 2, 4, 1},   // SFmean in kHz on a mean curve
      {0, 2, 1, 1, 0},   // TO probes: not Vs...
      {0, 2, 1, 19, 1},  // ...but the TO peak velocity
      {0, 2, 1, 0, 1},
      {2, 2, 1, 14, 0},
      {4, 2, 1, 23, 1},
  };
  for (auto c : cases)
    EXPECT_EQ(checkIndiceValid(c.probeClass, c.unit, c.curve, c.row), c.ok)
        << c.probeClass << " " << c.unit << " " << c.curve << " " << c.row;
}

// The id has to equal the row position because the formula is chosen by it. The table is writable,
// so the scale checks hold only while nothing run earlier has changed it.
TEST(Catalogue, CatalogueRowsStartWithScalesAtTheClampRange) {
  for (int r = 0; r < kNbIndices; ++r) {
    const StructIndice& e = TabIndiceSRC[r];
    EXPECT_EQ(e.id, r);
    EXPECT_EQ(e.scaleMin, e.clampMin);
    EXPECT_EQ(e.trendMax, e.clampMax);
    EXPECT_EQ(e.trendCode, r == 0 ? 20 : 0);
    EXPECT_EQ(e.filterY1, 1.0f);
  }
  EXPECT_EQ(TabIndiceSRC[23].clampMin, 0.32f);
  EXPECT_EQ(TabIndiceSRC[19].mark, 1);
  EXPECT_EQ(TabIndiceSRC[3].mark, 0);
}

// Codes are compared exactly, so "FR" ends in English just like the unknown "xx".
TEST(Names, LanguageListsAndFallback) {
  struct {
    const char* code;
    int name;
    const char* longName;
    const char* shortName;
  } cases[] = {
      {"en", 0, "Heart rate", "H.R"},   {"fr", 0, "Fréquence cardiaque", "F.C."},
      {"de", 1, "Max systolic velocity", "SSmax"}, {"es", 12, "Mean velocity", "Promedio"},
      {"it", 15, "Flow Rate", "Flus"},  {"sk", 16, "STI", "STI"},
      {"de", 17, "TSVR", "TSVR"},       {"en", 17, "Systolic Vascular Res.", "TSVR"},
      {"FR", 0, "Heart rate", "H.R"},   {"xx", 24, "Cardiac Index", "IC"},
  };
  for (auto c : cases) {
    GetListIndex(c.code);
    EXPECT_STREQ(pStr_Indice[c.name], c.longName) << c.code;
    EXPECT_STREQ(pStr_IndiceShort[c.name], c.shortName) << c.code;
  }
  // Leaves the global lists in English for tests that run later.
  GetListIndex("en");
  EXPECT_STREQ(list_unit[10], "cm/s²");
  EXPECT_STREQ(list_prec2[4], "%3.0f");
  EXPECT_STREQ(list_prec[4], "%2.0f");
}

TEST(Velocity, DopplerEquationWithGuardedCosine) {
  struct {
    float bins, resolution, frequency, angle, expected;
  } cases[] = {
      {100, 50, 2, 0, 192.5f},
      {100, 50, 2, 60, 385.0f},
      {100, 50, 2, 90, 192.5f},   // cosine counts as 0: no correction
      {100, 50, 2, -90, 192.5f},
      {100, 50, 0, 0, 0.0f},      // no probe frequency
      {-40, 50, 2, 0, -77.0f},
  };
  for (auto c : cases)
    EXPECT_NEAR(dopplerVelocity(c.bins, c.resolution, c.frequency, c.angle), c.expected, 1e-3)
        << c.angle;
}

// Full scale is 10 at gain 1 and offset 0. The count 16384 is half of that, so gain 2 and offset 1
// give 5 * 2 + 1 = 11.
TEST(AnalogInputs, ConversionAndIndices) {
  EXPECT_NEAR(convertInputUnit(32767, 1.0, 0.0), 9.9997f, 5e-5);
  EXPECT_NEAR(convertInputUnit(-32768, 1.0, 0.0), -10.0f, 1e-5);
  EXPECT_NEAR(convertInputUnit(16384, 2.0, 1.0), 11.0f, 1e-4);

  AnalogInputIndices a{};
  setInputIndices(a);
  EXPECT_STREQ(a.InputIndexList[2].name, "Input 2");
  EXPECT_STREQ(a.InputIndexList[2].unit, "V");
  EXPECT_EQ(double(a.InputIndexList[1].gain), 1.0);  // packed: read by value
  // Edits to the settings of input 1 are carried into its live entry by fillStructTabInput.
  a.InputIndexList[1].decimals = 2.0;
  a.InputIndexList[1].clampMax = 20.0;
  fillStructTabInput(a, 1);
  EXPECT_STREQ(a.texts[1].unit, "V");
  EXPECT_EQ(a.TabInputIndice[1].decimals, 2);
  EXPECT_EQ(a.TabInputIndice[1].clampMax, 20.0f);
  initInputIndices(a);
  IndexFilter f;
  // The count -100 converts to about -0.03, so input 1 is held at 0 and marked invalid.
  const int16_t raw[4] = {32767, -100, 16384, 0};
  updateInputIndices(a, raw, f);
  EXPECT_NEAR(a.TabInputIndice[0].value, 9.9997f, 5e-5);
  EXPECT_EQ(a.TabInputIndice[0].valid, 1);
  EXPECT_EQ(a.TabInputIndice[1].value, 0.0f);  // below its own clamp minimum
  EXPECT_EQ(a.TabInputIndice[1].valid, 0);
}

// Decimals and units come from presets and archives as well as from the
// dialog: the decimals are bounded, the unit is shown as it stands.
TEST(AnalogInputs, ValueTextBoundsTheDecimalsAndShowsTheUnitAsText) {
  // The decimals end up between 0 and 6: -3 gives none, 1e300 and 6.4 give six, and a NaN gives
  // one. Without decimals 1.5 rounds to the even 2 and is padded to two characters. Units such as
  // "%n" must come out literally, which fails if the unit is ever used as a format.
  struct Case {
    double decimals;
    const char* unit;
    const char* shown;
  } cases[] = {
      {2.0, "% sat", "1.50 % sat"}, {0.0, "%n", " 2 %n"},         {-3.0, "%s", " 2 %s"},
      {1e300, "V", "1.500000 V"},   {std::nan(""), "mmHg", "1.5 mmHg"}, {6.4, "", "1.500000 "},
  };
  for (const Case& c : cases) {
    AnalogInputIndices a{};
    setInputIndices(a);
    a.InputIndexList[0].decimals = c.decimals;
    std::snprintf(a.InputIndexList[0].unit, sizeof a.InputIndexList[0].unit, "%s", c.unit);
    fillStructTabInput(a, 0);
    char text[64];
    inputValueText(text, sizeof text, 1.5, a.TabInputIndice[0].decimals, a.texts[0].unit);
    EXPECT_STREQ(text, c.shown) << c.decimals;
  }
}

// Records what displayIndice sends. With hasParent false the title is refused and the former one
// stays.
class FakeLabel : public IndiceLabel {
 public:
  bool hasParent = true;
  std::string text, title;
  void setText(const char* t) override { text = t; }
  bool setParentTitle(const char* t) override {
    if (!hasParent) return false;
    title = t;
    return true;
  }
};

// The steps build on each other: the validity that displayIndice takes from the reverse entry is
// what the save at the end writes as 0 into word 2.
TEST(LiveIndices, DisplaySetUpAndSave) {
  GetListIndex("en");
  GateIndexTables t;
  IndexFilter f;
  const int32_t rows[4] = {0, 9, 30, 11};
  t.reverse[2].id = 5;  // a choice of 25 or more keeps what the entry held
  t.forward[2].id = 5;
  setIndices(t, rows, f, 3);
  EXPECT_FLOAT_EQ(f.f1, 0.064f);
  EXPECT_EQ(t.forward[1].id, 9);
  EXPECT_EQ(t.forward[2].id, 5);
  // Skipping the copy for row 30 does not skip the clearing of the slot.
  EXPECT_EQ(t.forward[2].value, 0.0f);

  // setIndices cleared the validity, so it is set by hand. The values 0.5 and 0.25 are exact in
  // binary and can be compared exactly after the save.
  t.forward[1].value = 0.5f;
  t.forward[1].valid = 1;
  t.reverse[1].value = 0.25f;
  FakeLabel label;
  EXPECT_EQ(displayIndice(label, t.forward[1], 1, 1, 0), 0);
  EXPECT_EQ(label.text, "0.50");
  EXPECT_EQ(label.title, "RI");  // no unit: the name alone
  EXPECT_EQ(displayIndice(label, t.forward[0], 1, 1, 0), 0);
  EXPECT_EQ(label.text, "-----");
  EXPECT_EQ(label.title, "H.R (BPM)");
  // A direction not shown loses its validity.
  t.reverse[1].valid = 1;
  displayIndice(label, t.reverse[1], -1, 1, 0);
  EXPECT_EQ(t.reverse[1].valid, 0);
  EXPECT_EQ(label.text, "-----");
  // No parent: reported and skipped, the program goes on.
  label.hasParent = false;
  EXPECT_EQ(displayIndice(label, t.forward[1], 1, 1, 1), -1);

  // Word 0 holds the chosen row and has to survive the save.
  int32_t words[6] = {9, 0, 0, 0, 0, 0};
  saveStructIndice(t, 1, words);
  EXPECT_EQ(words[0], 9);
  EXPECT_EQ(words[3], 1);
  EXPECT_EQ(words[2], 0);
  float v;
  memcpy(&v, &words[5], 4);
  EXPECT_EQ(v, 0.5f);
  // The reverse value is saved even though its entry is invalid.
  memcpy(&v, &words[4], 4);
  EXPECT_EQ(v, 0.25f);
}

TEST(ParamTOValues, SetGetAndArchiveForm) {
  // The restore at the end is reached even after a failed check, because EXPECT macros do not
  // leave the test.
  const ParamTO saved = CurrentParamTO;
  setParamTO(50, 80, 175, 95, "08:15");
  EXPECT_EQ(getAgeTO(), 50);
  EXPECT_EQ(getWeightTO(), 80);
  EXPECT_EQ(getHeightTO(), 175);
  EXPECT_EQ(getPressureTO(), 95);
  char buf[8];
  getTimePressureTO(buf, sizeof buf);
  EXPECT_STREQ(buf, "08:15");
  StructParamArchiveTO a;
  fillStructParamArchiveTO(a);
  EXPECT_EQ(a.pressure, 95);
  EXPECT_STREQ(a.timePressure, "08:15");
  CurrentParamTO = saved;
}

}  // namespace
