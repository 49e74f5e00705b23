/*
 * Checks the parameter labels by changing one gate record, calling the label function and reading
 * the text, colour or gauge value back from real widgets. The fixture puts its own record and
 * widgets into the global tables at gate 0 before each test and takes them out afterwards. Tests
 * that change other globals, such as the depth offsets or the vessel list folder, put those back
 * themselves. The expected texts come from the message database in the source tree, so rewording
 * it there can fail these tests.
 */
#include "monitor/labels/parameter_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/vessel_list.h"
#include "devlib/board_tables.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/gui/photon.h"

namespace {

// Gate 0 in use with its labels made one by one, as the pane builders make them.
class ParameterLabels : public ::testing::Test {
 protected:
  // The record starts as a depth-gated 2 MHz probe with 1 mm steps, and each test changes only the
  // fields it is about. The widgets have no parent and no text, so an untouched label reads as
  // empty.
  void SetUp() override {
    monitor_test::initHeadlessGui();
    // Being static, the database is loaded once for all tests of the fixture; a failed load fails
    // each of them here.
    static const bool texts = ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json") == 0;
    ASSERT_TRUE(texts);
    // Kept so that TearDown can put back whatever record was installed before; the table must not
    // go on pointing at gate_ once the fixture is gone.
    saved_ = pCurrentDopp[0];
    gate_ = DoppGate{};
    gate_.probeType = 1;
    gate_.freqCode = 2;
    gate_.frequency = 2.0f;
    gate_.coefPtMM = 1.0f;
    gate_.depthGated = 1;
    gate_.gateNumber = 1;
    pCurrentDopp[0] = &gate_;
    mode_boost = 0;
    for (const char* name : {"ptLabelSonde", "ptLabelVesselName", "ptLabelSide", "ptLabelGateValue",
                             "ptLabelDepthValue", "ptLabelPowerValue", "ptLabelTICValue", "ptLabelAngleValue",
                             "ptLabelSignPlus", "ptLabelSignMoins", "ptLabelUnitResolDopp", "ptLabelRes0",
                             "ptLabelRes1", "ptLabelRes2", "ptLabelRes3", "ptLabelRes4", "ptLabelRes5",
                             "ptLabelRes6", "ptLabelRes7", "ptLabelRes8"})
      spectrePaneArray(name)[0] = PtCreateWidget(PtLabel, Pt_NO_PARENT, 0, nullptr);
    ptLineSoundOff1[0] = PtCreateWidget(PtLine, Pt_NO_PARENT, 0, nullptr);
    ptLineSoundOff2[0] = PtCreateWidget(PtLine, Pt_NO_PARENT, 0, nullptr);
    ptProgressGainValue[0] = PtCreateWidget(PtProgress, Pt_NO_PARENT, 0, nullptr);
    ptProgressFilter[0] = PtCreateWidget(PtProgress, Pt_NO_PARENT, 0, nullptr);
  }
  // Runs over all four gates, though SetUp fills only the first, and clears each pointer so that
  // no later test meets a destroyed widget.
  void TearDown() override {
    for (int g = 0; g < 4; ++g)
      for (const char* name : {"ptLabelSonde", "ptLabelVesselName", "ptLabelSide", "ptLabelGateValue",
                               "ptLabelDepthValue", "ptLabelPowerValue", "ptLabelTICValue", "ptLabelAngleValue",
                               "ptLabelSignPlus", "ptLabelSignMoins", "ptLabelUnitResolDopp", "ptLabelRes0",
                               "ptLabelRes1", "ptLabelRes2", "ptLabelRes3", "ptLabelRes4", "ptLabelRes5",
                               "ptLabelRes6", "ptLabelRes7", "ptLabelRes8", "ptLineSoundOff1", "ptLineSoundOff2",
                               "ptProgressGainValue", "ptProgressFilter"}) {
        PtWidget_t** a = spectrePaneArray(name);
        if (a[g]) PtDestroyWidget(a[g]);
        // The array is a global that outlives the test, so the pointer must not stay behind.
        a[g] = nullptr;
      }
    pCurrentDopp[0] = saved_;
    mode_boost = 0;
  }
  // A widget that never had a text reads as "", so the tests can compare without a null check.
  static std::string text(PtWidget_t* w) {
    const char* s = PtGetString(w, Pt_ARG_TEXT_STRING);
    return s ? s : "";
  }
  static PgColor_t color(PtWidget_t* w, long type) { return PgColor_t(PtGetLong(w, type)); }

  DoppGate gate_{};
  DoppGate* saved_ = nullptr;
};

// The cases sit on both sides of the colour limits: 20 and 21 mW, then 75 and 100 mW. The first
// two share the index text "0.4", which shows that the colour comes from the milliwatts.
TEST_F(ParameterLabels, PowerColoursAtThresholds) {
  struct Case {
    int freqCode, power, boost;
    const char* mw;
    const char* tic;
    PgColor_t fill, textColor;
  } cases[] = {
      {4, 4, 0, "20 mW", "0.4", 0x5CE0B3, Pg_BLACK},    // below 21: green
      {16, 6, 0, "21 mW", "0.4", 0xFFFF00, Pg_BLACK},   // 21: yellow
      {2, 4, 0, "75 mW", "1.5", 0xFFFF00, Pg_BLACK},
      {2, 5, 0, "100 mW", "2.0", 0xFE5555, Pg_WHITE},   // above 99: red, white text
      {2, 0, 1, "250 mW", "5.0", 0xFE5555, Pg_WHITE},   // boost of the low-frequency probes
  };
  for (const Case& c : cases) {
    gate_.freqCode = uint8_t(c.freqCode);
    gate_.power = uint8_t(c.power);
    mode_boost = int8_t(c.boost);
    // Only affPower is called; the checks on the index label below rely on it calling affTIC.
    affPower(0);
    EXPECT_EQ(text(ptLabelPowerValue[0]), c.mw);
    EXPECT_EQ(text(ptLabelTICValue[0]), c.tic) << c.mw;
    for (PtWidget_t* w : {ptLabelPowerValue[0], ptLabelTICValue[0]}) {
      EXPECT_EQ(color(w, Pt_ARG_FILL_COLOR), c.fill) << c.mw;
      EXPECT_EQ(color(w, Pt_ARG_COLOR), c.textColor) << c.mw;
    }
  }
}

// The offsets are set to known values to make the texts predictable: 40 steps of 1.25 mm plus 10
// mm is 60 mm, and 10 steps of 0.33 mm plus 2.5 mm is 5.8 mm.
TEST_F(ParameterLabels, DepthAndGatePerProbe) {
  const float saved2 = offset_mm_2M, saved16 = offset_mm_16M;
  offset_mm_2M = 10.0f;
  offset_mm_16M = 2.5f;
  struct Case {
    int freqCode, depth, gate;
    float coef;
    const char* depthText;
    const char* gateText;
  } cases[] = {
      {2, 40, 10, 1.25f, "60 mm", "12.5 mm"},  // offset added, no decimals
      {16, 10, 2, 0.33f, "5.8 mm", "0.7 mm"},  // the 16 MHz probe: one decimal
      {2, 0, 1, 1.0f, "XXX", "XXX"},           // depth step 0, gate below 2
      {2, 20, 32, 1.0f, "30 mm", "XXX"},       // gate above 31
  };
  for (const Case& c : cases) {
    gate_.freqCode = uint8_t(c.freqCode);
    gate_.depth = uint8_t(c.depth);
    gate_.gate = uint8_t(c.gate);
    gate_.coefPtMM = c.coef;
    affDepth(0);
    affGate(0);
    EXPECT_EQ(text(ptLabelDepthValue[0]), c.depthText);
    EXPECT_EQ(text(ptLabelGateValue[0]), c.gateText);
  }
  // Without depth (continuous emission) the labels stay as they were.
  gate_.depthGated = 0;
  // With depth this would read "40 mm"; the "30 mm" expected below is what the last case left, 20
  // steps plus the offset of 10.
  gate_.depth = 30;
  affDepth(0);
  EXPECT_EQ(text(ptLabelDepthValue[0]), "30 mm");
  // The offsets are globals used by other tests as well. The checks above are EXPECT, which go on
  // after a failure, so these lines are still reached.
  offset_mm_2M = saved2;
  offset_mm_16M = saved16;
}

// The expected factor is worked out by hand for a 2 MHz probe: a thousandth of the base for kHz,
// and 77/2000 of it for cm/s, divided by the cosine of the angle. Angles 60 and -60 must give the
// same scale.
TEST_F(ParameterLabels, ScaleInKilohertzAndVelocityWithTheCosine) {
  const int r = 5;
  // Taken straight from the table, so the check does not lean on calculResolution.
  const float base = 2.0f * tab_resol[r];
  struct Case {
    int unit, angle;
    float k;  // value of one 16-bin step
  } cases[] = {
      {1, 0, base / 1000.0f},
      {1, 60, base / 1000.0f},  // a frequency scale ignores the angle
      {2, 0, base * 77.0f / 2000.0f},
      {2, 10, base * 77.0f / (2000.0f * 0.98480775f)},
      {2, 60, base * 77.0f / (2000.0f * 0.5f)},
      {2, 90, base * 77.0f / 2000.0f},  // cosine 0: left uncorrected
      {2, -60, base * 77.0f / (2000.0f * 0.5f)},
  };
  // Half of the 128 bins the labels span, so the scale runs evenly to both sides and label 4 is
  // zero.
  gate_.baseline = 64;
  for (const Case& c : cases) {
    gate_.scaleUnit = uint8_t(c.unit);
    // The double cast stores a negative angle as the record holds it: -60 becomes 196.
    gate_.angle = uint8_t(int8_t(c.angle));
    affResolution(r);
    EXPECT_EQ(text(ptLabelUnitResolDopp[0]), c.unit == 2 ? "cm/s" : "kHz");
    PtWidget_t* labels[9] = {ptLabelRes0[0], ptLabelRes1[0], ptLabelRes2[0], ptLabelRes3[0], ptLabelRes4[0],
                             ptLabelRes5[0], ptLabelRes6[0], ptLabelRes7[0], ptLabelRes8[0]};
    for (int i = 0; i < 9; ++i) {
      char want[32];
      // Uses the same format as the label code, so both sides round alike and the texts can be
      // compared exactly.
      std::snprintf(want, sizeof want, c.unit == 2 ? "%1.0f" : "%1.1f", (16 * i - 64) * c.k);
      EXPECT_EQ(text(labels[i]), want) << "unit " << c.unit << " angle " << c.angle << " label " << i;
    }
  }
  // Angle 60 doubles the velocities of angle 0 (the sine would have made them 1.15 times).
  gate_.scaleUnit = 2;
  gate_.angle = 0;
  affResolution(r);
  const float at0 = std::stof(text(ptLabelRes0[0]));
  gate_.angle = 60;
  affResolution(r);
  // Both readings are already rounded to whole cm/s, so twice the first need not equal the second
  // exactly.
  EXPECT_NEAR(std::stof(text(ptLabelRes0[0])), 2 * at0, 1.0f);
}

// The probe cases cover each wording with and without a gate number. A type of TO replaces the
// frequency, while frequency code 1 brings its own probe word.
TEST_F(ParameterLabels, ProbeSideAngleSignSoundGain) {
  struct Case {
    int depthGated, freqCode, probeType, gateNumber;
    const char* shown;
  } probes[] = {
      {0, 2, 1, 1, "Probe 2MHz"},       {0, 2, 11, 1, "Probe TO"},
      {0, 2, 15, 1, "Probe SS"},        {1, 4, 1, 2, "Probe 4MHz - g2"},
      {1, 1, 1, 1, "Transcranial 1MHz - g1"}, {1, 2, 11, 2, "Probe TO - g2"},
  };
  for (const Case& c : probes) {
    gate_.depthGated = uint8_t(c.depthGated);
    gate_.freqCode = uint8_t(c.freqCode);
    gate_.probeType = uint8_t(c.probeType);
    gate_.gateNumber = uint8_t(c.gateNumber);
    affSonde(0);
    EXPECT_EQ(text(ptLabelSonde[0]), c.shown);
  }
  // Codes 0 and 3 stand for every side that is neither right nor left; their text is two blanks,
  // not an empty string.
  for (auto [side, shown] : {std::pair{1, "R"}, {2, "L"}, {0, "  "}, {3, "  "}}) {
    gate_.side = uint8_t(side);
    affVesselSide(0);
    EXPECT_EQ(text(ptLabelSide[0]), shown) << side;
  }
  // Stored as 226, this must come back as -30 and not as a large positive angle.
  gate_.angle = uint8_t(int8_t(-30));
  affAngle(0);
  EXPECT_EQ(text(ptLabelAngleValue[0]), "-30\u00B0");

  // Going from 0 to 1 on the same widgets shows that text, font and colour are all replaced when
  // the signs swap.
  for (int signe : {0, 1}) {
    gate_.signe = uint8_t(signe);
    affSigne(0);
    PtWidget_t* minusLabel = ptLabelSignMoins[0];
    EXPECT_EQ(text(minusLabel), signe ? "+" : "-");
    // A deep red, which reads on the gate panes' grey and peach.
    EXPECT_EQ(color(minusLabel, Pt_ARG_COLOR), signe ? 0xB00000u : 0x0000FFu);
    EXPECT_STREQ(PtGetString(minusLabel, Pt_ARG_TEXT_FONT), signe ? "TextFont14b" : "TextFont20b");
    EXPECT_EQ(text(ptLabelSignPlus[0]), signe ? "-" : "+");
  }
  // The muted state comes first, so the second pass proves that the lines are made transparent
  // again.
  for (int sound : {0, 1}) {
    gate_.sound = uint8_t(sound);
    affSound(0);
    EXPECT_EQ(color(ptLineSoundOff1[0], Pt_ARG_COLOR), sound ? Pg_TRANSPARENT : Pg_BLACK);
    EXPECT_EQ(color(ptLineSoundOff2[0], Pt_ARG_COLOR), sound ? Pg_TRANSPARENT : Pg_BLACK);
  }
  gate_.gain = 7;
  affGain(0);
  EXPECT_EQ(PtGetLong(ptProgressGainValue[0], Pt_ARG_GAUGE_VALUE), 7);
  gate_.filter = 2;
  affFiltre();
  // Filter code 2 stands at 3, one above the code.
  EXPECT_EQ(PtGetLong(ptProgressFilter[0], Pt_ARG_GAUGE_VALUE), 3);
}

TEST_F(ParameterLabels, GateNotInUseAndMissingWidgetsLeftAlone) {
  // Type 0 marks the gate as unused although its record is still in the table, so both calls must
  // leave the labels empty.
  gate_.probeType = 0;
  gate_.power = 5;
  affPower(0);
  affResolution(3);
  EXPECT_EQ(text(ptLabelPowerValue[0]), "");
  EXPECT_EQ(text(ptLabelRes0[0]), "");
  gate_.probeType = 1;
  PtDestroyWidget(ptLabelPowerValue[0]);
  // The label code tests only the pointer, so it has to be cleared with the widget; TearDown then
  // skips it.
  ptLabelPowerValue[0] = nullptr;
  affPower(0);  // no widget: nothing, the thermal index still shown
  // Power code 5 at 2 MHz is 100 mW, and 100 times 0.02 is 2.0.
  EXPECT_EQ(text(ptLabelTICValue[0]), "2.0");
  for (int g : {-1, 1, 4}) {  // gates without a record or outside the table
    // Gates -1 and 4 are turned away by the range check before the table is read.
    affSonde(g);
    affResolution(g);
  }
}

// The cases cover blanks at the start and in pairs, an accented first letter that takes two bytes,
// a name of eight words cut after six, and an empty name that must clear the initials of the case
// before.
TEST_F(ParameterLabels, VesselInitials) {
  struct Case {
    const char* name;
    const char* initials;
  } cases[] = {
      {"Middle Cerebral Artery", "MCA"},
      {"  Artère  cérébrale moyenne ", "Acm"},
      {"\xC3\x89tat one two three four five six seven", "\xC3\x89ottff"},  // six words at most
      {"", ""},
  };
  for (const Case& c : cases) {
    keepVesselInitial(c.name);
    EXPECT_STREQ(short_name, c.initials) << c.name;
  }
}

// Writes a small vessel list to a temporary folder and loads it, so the default names do not
// depend on the lists installed on the machine.
TEST_F(ParameterLabels, EmptyVesselNameTakesTheListEntry) {
  char dir[] = "/tmp/tcd_labels_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // Points the list loader at the temporary folder; it must be set before GetListVessel is called.
  setenv("TCD_ROOT", dir, 1);
  const std::string lists = std::string(dir) + "/home/config/translation";
  ASSERT_EQ(std::system(("mkdir -p " + lists).c_str()), 0);
  // Two groups of twelve names, each after a heading and a count. Counted from 0 across both
  // groups, the last names are entries 11 and 23, the two that affVesselName asks for.
  std::string text24 = "#A\n12\n";
  for (int i = 0; i < 11; ++i) text24 += "Vessel" + std::to_string(i) + "\n";
  text24 += "Middle Cerebral Artery\n#B\n12\n";
  for (int i = 12; i < 23; ++i) text24 += "Vessel" + std::to_string(i) + "\n";
  text24 += "Common Carotid Artery\n";
  FILE* f = std::fopen((lists + "/vessel_list.en").c_str(), "w");
  std::fputs(text24.c_str(), f);
  std::fclose(f);
  // Keeps the loader's console lines out of the test output.
  testing::internal::CaptureStdout();
  GetListVessel("en");
  testing::internal::GetCapturedStdout();

  struct Case {
    int freqCode;
    const char* name;
    const char* initials;
  } cases[] = {{4, "", "CCA"}, {8, "", "CCA"}, {2, "", "MCA"}, {1, "", "MCA"}, {2, "Basilar Artery", "BA"}};
  for (const Case& c : cases) {
    gate_.freqCode = uint8_t(c.freqCode);
    // The name is written anew for each case, because affVesselName stores the default in the
    // record and the next case would otherwise find it filled.
    std::snprintf(gate_.vesselName, sizeof gate_.vesselName, "%s", c.name);
    affVesselName(0);
    EXPECT_EQ(text(ptLabelVesselName[0]), c.initials) << c.freqCode;
  }
  // A name already in the record is not replaced by the default.
  EXPECT_STREQ(gate_.vesselName, "Basilar Artery");

  // A list without entry 23: the name stays empty.
  ASSERT_EQ(std::system(("rm -rf " + std::string(dir)).c_str()), 0);
  testing::internal::CaptureStdout();
  GetListVessel("en");
  testing::internal::GetCapturedStdout();
  gate_.freqCode = 4;
  // Has to be emptied by hand, as the record still holds the name of the last case.
  gate_.vesselName[0] = '\0';
  affVesselName(0);
  EXPECT_STREQ(gate_.vesselName, "");
  EXPECT_EQ(text(ptLabelVesselName[0]), "");
  unsetenv("TCD_ROOT");
}

}  // namespace
