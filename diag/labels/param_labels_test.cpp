/*
 * Drives the label painters of the Doppler window on a headless window and reads back what the
 * widgets hold, so text, ink and fill are checked as they would be shown. The fixture gives the
 * tests one settings record, which they alter and pass to a painter; some painters also correct
 * the record, and those corrections are checked too. The time scale and the vessel labels depend
 * on globals as well, so the tests that set these put them back before they end.
 */
#include "diag/labels/param_labels.h"

#include <cstring>
#include <string>

#include "common/display/palette.h"
#include "devlib/board_tables.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/start_texts.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/tests/headless_doppler_fixture.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_widget.h"

namespace {

class DopplerLabelsTest : public HeadlessDopplerWindowTest {
 protected:
  // Names are written into the shared tables at the indices the painters look up: 1 for the 2 MHz
  // probe, 5 for TO, and 0 to 2 for the sides. The record is zeroed first, so a field not set here
  // starts at 0; type_resol 2 selects cm/s, where 1 would select kHz.
  void SetUp() override {
    HeadlessDopplerWindowTest::SetUp();
    std::strcpy(nameInstru[1], "2 MHz");
    std::strcpy(nameInstru[5], "TO");
    std::strcpy(side[0], "Right");
    std::strcpy(side[1], "Left");
    std::strcpy(side[2], "None");
    p_ = ParamDop{};
    p_.probefrequency = 2;
    p_.pulse = 1;
    p_.depth = 20;
    p_.gate = 6;
    p_.type_resol = 2;
    p_.resolcode = 5;
  }
  // A missing widget yields "<missing>", so a wrong name fails the comparison with a readable text
  // instead of passing a null widget to PtGetString.
  static std::string text(const char* name) {
    PtWidget_t* w = ApWidget(name);
    return w ? PtGetString(w, Pt_ARG_TEXT_STRING) : "<missing>";
  }
  static long color(const char* name) { return PtGetLong(ApWidget(name), Pt_ARG_COLOR); }
  static long fill(const char* name) { return PtGetLong(ApWidget(name), Pt_ARG_FILL_COLOR); }
  ParamDop p_{};
};

// The scale and the indices use one conversion: the cosine of the angle, and
// no correction where the cosine is zero.
TEST_F(DopplerLabelsTest, VelocityUsesCosineAndLeavesNinetyUncorrected) {
  // At 0 degrees 1000 Hz gives 38.5 cm/s. At 60 degrees the cosine is 0.5, so 38.5 / 0.5 = 77.0,
  // and -60 gives the same because the cosine is even. At 90 degrees the division is left out and
  // the result equals that of angle 0.
  struct Case {
    int angle;
    float expected;  // cm/s for 1000 Hz at 2 MHz
  } cases[] = {{0, 38.5f}, {60, 77.0f}, {90, 38.5f}, {-60, 77.0f}};
  for (const Case& c : cases) {
    p_.angle = static_cast<int8_t>(c.angle);
    EXPECT_NEAR(FtS_Aff(1000.0f, &p_), c.expected, 0.01f) << c.angle;
  }
}

// The colour follows the milliwatts and not the code: 20 mW is still green, 21 and 75 mW are
// yellow, and 100 mW is red with white ink to stay readable. Codes mean different powers on
// different probes, which is why the probe is part of the case.
TEST_F(DopplerLabelsTest, PowerLabelColoursByMilliwatts) {
  struct Case {
    int probe, code, stored;
    const char* text;
    uint32_t fill, ink;
  } cases[] = {
      {2, 2, 2, "20 mW", getColorGreen(), 0x000000}, {16, 6, 6, "21 mW", getColorYellow(), 0x000000},
      {2, 4, 4, "75 mW", getColorYellow(), 0x000000}, {2, 5, 5, "100 mW", getColorRed(), 0xFFFFFF},
      {2, 9, 0, "5 mW", getColorGreen(), 0x000000},
  };
  for (const Case& c : cases) {
    p_.probefrequency = static_cast<uint8_t>(c.probe);
    p_.powerconsigne = static_cast<uint8_t>(c.code);
    affPower(&p_, ApWidget("PtLabelPowerValDopp"), ApWidget("PtLabelTICDopp"), 1);
    EXPECT_EQ(text("PtLabelPowerValDopp"), c.text) << c.code;
    // affPower writes to the record: code 9 is replaced by 0, which is why that case shows 5 mW,
    // while the codes 2, 4, 5 and 6 are kept.
    EXPECT_EQ(p_.powerconsigne, c.stored);
    EXPECT_EQ(static_cast<uint32_t>(fill("PtLabelPowerValDopp")), c.fill) << c.text;
    EXPECT_EQ(static_cast<uint32_t>(color("PtLabelPowerValDopp")), c.ink) << c.text;
  }
  // The thermal label still holds the value of the last case, 5 mW on the 2 MHz probe.
  EXPECT_EQ(text("PtLabelTICDopp"), "0.10");
}

TEST_F(DopplerLabelsTest, DepthHasOneDecimalOnlyForTheSixteenMegahertzProbe) {
  for (int probe : {1, 2, 4, 8, 16}) {
    p_.probefrequency = static_cast<uint8_t>(probe);
    affDepth(&p_, ApWidget("PtLabelDeepValDopp"), "mm");
    const std::string t = text("PtLabelDeepValDopp");
    EXPECT_EQ(t.find('.') != std::string::npos, probe == 16) << probe << ": " << t;
    // Checks the last three characters, so the space before the unit counts as well as the unit.
    EXPECT_EQ(t.substr(t.size() - 3), " mm");
  }
}

// Labels 0, 4 and 8 stand for bins 0, 64 and 128 less the shift. With 1.928 cm/s a bin, bin 64
// reads 123 and bin 128 reads 247; a shift of 64 makes them 0 and 123, and bin 0 becomes -123. An
// angle of 60 degrees doubles the step, so bin 128 reads 494. In kHz the step is 0.05008, so 64
// bins give 3.2.
TEST_F(DopplerLabelsTest, ScaleLabelsFollowUnitShiftAndAngle) {
  struct Case {
    int unit, shift, angle, resol;
    const char* res0;
    const char* res4;
    const char* res8;
    const char* unitText;
  } cases[] = {
      // 2 x 25.04 Hz a bin at 2 MHz: 1.928 cm/s a bin.
      {2, 0, 0, 5, "0", "123", "247", "cm/s"},
      {2, 64, 0, 5, "-123", "0", "123", "cm/s"},
      {2, 0, 60, 5, "0", "247", "494", "cm/s"},
      {2, 0, 90, 5, "0", "123", "247", "cm/s"},
      {1, 64, 0, 5, "-3.2", "0.0", "3.2", "kHz"},
      {1, 0, 0, 12, "0.0", "7.8", "15.6", "kHz"},  // index above 9 taken as 9
  };
  for (const Case& c : cases) {
    p_.type_resol = static_cast<uint8_t>(c.unit);
    p_.decalage = static_cast<uint8_t>(c.shift);
    p_.angle = static_cast<int8_t>(c.angle);
    p_.resolcode = static_cast<uint8_t>(c.resol);
    affResolDopp2(&p_);
    EXPECT_EQ(text("PtLabelRes0"), c.res0) << c.unit << "/" << c.shift << "/" << c.angle;
    EXPECT_EQ(text("PtLabelRes4"), c.res4) << c.unit << "/" << c.shift << "/" << c.angle;
    EXPECT_EQ(text("PtLabelRes8"), c.res8) << c.unit << "/" << c.shift << "/" << c.angle;
    EXPECT_EQ(text("PtLabelUnitResolDopp"), c.unitText);
  }
  // The last case passed index 12. The limit is stored in the record as well as used for the
  // labels.
  EXPECT_EQ(p_.resolcode, 9);
  // High-speed mode turns the unit red, and painting again without it must bring back black,
  // because the widget keeps its colour between calls.
  p_.mode_hs = 1;
  affResolDopp2(&p_);
  EXPECT_EQ(static_cast<uint32_t>(color("PtLabelUnitResolDopp")), getColorRed());
  p_.mode_hs = 0;
  affResolDopp2(&p_);
  EXPECT_EQ(color("PtLabelUnitResolDopp"), 0);
}

TEST_F(DopplerLabelsTest, SpeedLimitationsUseTheHighestResolution) {
  p_.decalage = 64;
  const int m = getResolMax(&p_);
  // The index is checked before tab_resol is read with it; the assertions stop the test rather
  // than let it read outside the expected range.
  ASSERT_GE(m, 0);
  ASSERT_LE(m, 9);
  char expected[128];
  // Kilohertz per bin, at two table steps a bin. With a shift of 64 the range is symmetric, from
  // -64 to +64 bins.
  const float step = 2.0f * tab_resol[m] / 1000.0f;
  p_.type_resol = 1;
  affSpeedLimitations(&p_);
  std::snprintf(expected, sizeof expected, "Frequency limitations : (%1.1f kHz, %1.1f kHz)", -64 * step, 64 * step);
  EXPECT_EQ(text("PtLabelMsgSpeedLimitations"), expected);
  p_.type_resol = 2;
  affSpeedLimitations(&p_);
  // rfind with position 0 tests for a prefix. Only the wording and the negative lower limit are
  // checked in cm/s, not the figures.
  EXPECT_EQ(text("PtLabelMsgSpeedLimitations").rfind("Speed limitations : (-", 0), 0u);
}

// The frozen cases count 200 columns a second from num_last_colonne: (1000 - 200) / 200 = 4.0 s,
// and (10800 - 10544) / 200 = 1.28, shown as 1.3. A negative difference, as for 100 and 200, shows
// 0.0. The last label lies 4 s times speedDopp further on, so speed 8 ends at 32.0 s.
TEST_F(DopplerLabelsTest, TimeScaleFromFirstShownColumn) {
  struct Case {
    int live, replay, col, last, speed;
    const char* first;
    const char* last_label;
  } cases[] = {
      {1, 0, 800, 0, 1, "4.0s", "8.0s"},   {0, 0, 1000, 200, 2, "4.0s", "12.0s"},
      {0, 0, 100, 200, 1, "0.0s", "4.0s"}, {0, 0, 0, 0, 8, "0.0s", "32.0s"},
      // A stored vessel stands at the ring's end: its replay reads its own
      // seconds, as the frozen page did, not the ring position (53.7 s).
      {0, 1, 10800, 10544, 1, "1.3s", "5.3s"},
  };
  for (const Case& c : cases) {
    fftStarted = c.live;
    fftTimerStarted = c.replay;
    num_col_aff = c.col;
    num_last_colonne = c.last;
    speedDopp = c.speed;
    affSpeedDopp();
    EXPECT_EQ(text("PtLabelEchTps00Div"), c.first) << c.col;
    EXPECT_EQ(text("PtLabelEchTps4Div"), c.last_label) << c.col;
  }
  // These globals outlive the test, so they are reset for whatever runs next in the process.
  fftStarted = 0;
  fftTimerStarted = 0;
  num_col_aff = num_last_colonne = 0;
  speedDopp = 1;
}

TEST_F(DopplerLabelsTest, SignProbeSideAndExclusion) {
  affSigne(0, ApWidget("PtLabelSignePlusDopp"));
  EXPECT_EQ(text("PtLabelSignePlusDopp"), "+");
  EXPECT_EQ(static_cast<uint32_t>(color("PtLabelSignePlusDopp")), getColorRed());
  affSigne(1, ApWidget("PtLabelSignePlusDopp"));
  EXPECT_EQ(text("PtLabelSignePlusDopp"), " -");
  EXPECT_EQ(color("PtLabelSignePlusDopp"), 0x0000FF);
  p_.probefrequency = 4;
  // Probe type 2 takes the TO name whatever the frequency: the 4 MHz set just above does not show.
  p_.type_probe = 2;
  affSonde(&p_, ApWidget("PtLabelInstruDopp"));
  EXPECT_EQ(text("PtLabelInstruDopp"), "TO");
  // The codes are not indices into side: 2 selects the second name, and the unlisted code 7 falls
  // to the third.
  for (auto [code, name] : {std::pair{0, "Right"}, {2, "Left"}, {7, "None"}}) {
    affVesselSide(code, ApWidget("PtLabelSideDopp"));
    EXPECT_EQ(text("PtLabelSideDopp"), name);
  }
  affModePrintVessel(1);
  EXPECT_EQ(color("PtLabelVaisseauDopp"), 0xC0C0C0);
  EXPECT_TRUE(PtGetLong(ApWidget("PtToggleButtonPrintVessel"), Pt_ARG_FLAGS) & Pt_SET);
  affModePrintVessel(0);
  EXPECT_EQ(color("PtLabelSideDopp"), 0);
}

TEST_F(DopplerLabelsTest, VesselWithoutPairEmptiesTheContralateralLabels) {
  Exam exam;
  exam.vessels.push_back(std::make_unique<Vessel>());
  Vessel& v = *exam.vessels[0];
  std::strcpy(v.v.name, "MCA");
  v.v.side = 1;
  v.param = p_;
  // affParamDopp finds the vessel through proto_current and index_exam_current, so both must lead
  // to the vessel whose record is passed.
  Exam* saved = proto_current;
  proto_current = &exam;
  index_exam_current = 0;
  // Old text is planted first, so an empty label afterwards shows that it was cleared and not
  // merely never filled.
  PtSetResource(ApWidget("PtLabelVisaVisDopp"), Pt_ARG_TEXT_STRING, "old", 0);
  affParamDopp(&v.param, 1);
  EXPECT_EQ(text("PtLabelVaisseauDopp"), "MCA");
  EXPECT_EQ(text("PtLabelSideDopp"), "Right");
  EXPECT_EQ(text("PtLabelInstruDopp"), "2 MHz");
  EXPECT_EQ(text("PtLabelVisaVisDopp"), "");
  EXPECT_EQ(text("PtLabelInstruVaVDopp"), "");
  EXPECT_EQ(static_cast<uint32_t>(color("PtLabelDeepValVaVDopp")), Pg_TRANSPARENT);
  EXPECT_EQ(static_cast<uint32_t>(color("PtLabelResVaV3")), Pg_TRANSPARENT);

  // A stored partner shows its own settings.
  exam.vessels.push_back(std::make_unique<Vessel>());
  Vessel& w = *exam.vessels[1];
  std::strcpy(w.v.name, "MCA");
  w.v.side = 2;
  w.v.acquired = 1;
  w.param = p_;
  w.param.angle = 33;
  w.blocks.resize(NB_BLOCKS_VESSEL);
  // The reference v is still good after the second push_back: the vector may move its unique_ptrs,
  // but the vessels they own stay where they are.
  v.visavis = &w;
  affParamDopp(&v.param, 1);
  EXPECT_EQ(text("PtLabelVisaVisDopp"), "MCA");
  EXPECT_EQ(text("PtLabelSideVaVDopp"), "Left");
  EXPECT_EQ(text("PtLabelAngleValVaVDopp"), "33");
  EXPECT_EQ(color("PtLabelDeepValVaVDopp"), 0);
  // Must come before the local examination is destroyed, or proto_current would point at a dead
  // object.
  proto_current = saved;
}

}  // namespace
