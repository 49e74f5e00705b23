/*
 * Checks the pane texts, partly against fixed strings and partly against values computed from the
 * probe tables the code itself reads. Each test starts from the fixture's gated vessel and changes
 * only the fields it is about. Two tests also look at the record afterwards, because building the
 * texts or labels can correct it.
 */
#include "diag/pages/pane_labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "diag/labels/param_labels.h"
#include "diag/labels/start_texts.h"
#include "diag/pages/recap_cells.h"

namespace {

// Fills the global probe and side name tables with numbered names, so that a text shows which
// entry was picked. The constructor runs again for each test, so changes to the vessel do not
// carry over.
class PaneLabels : public ::testing::Test {
 protected:
  PaneLabels() {
    for (int k = 0; k < NB_PROBE_KINDS; ++k) std::snprintf(nameInstru[k], SIZE_LABEL, "probe%d", k);
    for (int k = 0; k < 3; ++k) std::snprintf(side[k], SIZE_LABEL, "side%d", k + 1);
    std::strcpy(vessel.v.name, "ACM");
    vessel.v.side = 2;
    vessel.param.probefrequency = 2;
    vessel.param.pulse = 1;
    vessel.param.depth = 30;
    vessel.param.gate = 5;
    vessel.param.angle = 30;
  }
  Vessel vessel;
};

TEST_F(PaneLabels, ProbeNameBySettingsProbeType) {
  // Types 4 and 3 both expect probe2, since 4 has no case of its own and shares the default with
  // unknown types.
  const struct { int type; const char* name; } cases[] = {
      {1, "probe0"}, {2, "probe1"}, {4, "probe2"}, {8, "probe3"}, {16, "probe4"}, {3, "probe2"}};
  for (const auto& c : cases) {
    vessel.param.probefrequency = static_cast<uint8_t>(c.type);
    EXPECT_EQ(paneParamTexts(vessel).probe, c.name) << c.type;
  }
}

TEST_F(PaneLabels, GatedProbeShowsPowerGateDepthAndAngle) {
  const PaneParamTexts t = paneParamTexts(vessel);
  EXPECT_EQ(t.name, "ACM");
  EXPECT_EQ(t.side, "side2");
  ASSERT_TRUE(t.settings_shown);
  char text[32];
  // The code under test passes the global mode_boost, so the literal 0 matches only while boost is
  // off.
  std::snprintf(text, sizeof text, "%d mW", getPowerValue(0, 2, 0));
  EXPECT_EQ(t.power, text);
  std::snprintf(text, sizeof text, "%2.1f mm", 5 * getCoefPtMM(2));
  EXPECT_EQ(t.gate, text);
  // The depth adds the probe's offset to the scaled steps; the gate above is a length and is only
  // scaled.
  std::snprintf(text, sizeof text, "%2.0f mm", 30 * getCoefPtMM(2) + getOffsetDepth(2));
  EXPECT_EQ(t.depth, text);
  EXPECT_EQ(t.angle, "30\xC2\xB0");
}

// One gate's depth reads alike on the review and printed panes, the Doppler
// window and the recap: a 2 MHz step of 1.5 mm gives 49.5 mm, shown "50 mm"
// everywhere; the 16 MHz probe shows its tenths.
TEST_F(PaneLabels, DepthReadsAsOnTheDopplerWindowAndTheRecap) {
  // With 1.5 mm steps, 34 gives exactly 51, while 33 gives 49.5, a tie that printf rounds to the
  // even 50.
  const struct { int probe, depth; const char* shown; } cases[] = {
      {2, 33, "50 mm"}, {2, 34, "51 mm"}, {8, 25, "10 mm"}, {16, 101, "20.2 mm"}};
  for (const auto& c : cases) {
    // The fixed texts hold only with a zero offset, so the test stops here if the device options
    // set one.
    ASSERT_EQ(getOffsetDepth(c.probe), 0.0f) << "no offsets in the device options here";
    vessel.param.probefrequency = static_cast<uint8_t>(c.probe);
    vessel.param.depth = static_cast<uint8_t>(c.depth);
    EXPECT_EQ(paneParamTexts(vessel).depth, c.shown) << c.probe << " " << c.depth;
    EXPECT_EQ(depthText(vessel.param, "mm"), c.shown);
    // The recap text leaves out the unit but must still end in the space before it, or the joined
    // text would not match.
    EXPECT_EQ(recapDepthText(vessel.param) + "mm", c.shown);
  }
}

TEST_F(PaneLabels, ContinuousProbeEmptiesTheSettings) {
  // Any pulse value but 1 hides the settings.
  vessel.param.pulse = 0;
  const PaneParamTexts t = paneParamTexts(vessel);
  EXPECT_FALSE(t.settings_shown);
  EXPECT_TRUE(t.power.empty() && t.gate.empty() && t.depth.empty());
}

TEST_F(PaneLabels, PowerCodeAboveSevenIsSetBack) {
  vessel.param.powerconsigne = 9;
  // Called only for its effect on the record; the returned texts are not needed.
  paneParamTexts(vessel);
  EXPECT_EQ(vessel.param.powerconsigne, 0);
}

TEST_F(PaneLabels, UnknownSideNamesRightOnTheReviewPaneAndIsStored) {
  vessel.v.side = 7;
  // This call only falls back to the first name and leaves 7 in the record; affParamPres below
  // does the storing.
  EXPECT_EQ(paneParamTexts(vessel).side, "side1");
  affParamPres(vessel, 0);  // no pane widgets: only the record is mended
  EXPECT_EQ(vessel.v.side, 1);
}

TEST_F(PaneLabels, ScaleInKilohertzFromTheBaseline) {
  vessel.param.resolcode = 4;
  vessel.param.decalage = 32;
  const PaneScaleTexts t = paneScaleTexts(vessel.param);
  EXPECT_EQ(t.unit, "kHz");
  // One step is twice the table's resolution, divided by 1000 for kHz. With the baseline at 32,
  // label 1 is the zero line.
  const float step = 2.0f * tab_resol[4] / 1000.0f;
  for (int k = 0; k < 5; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%1.1f", (32 * k - 32) * step);
    EXPECT_EQ(t.value[k], text) << k;
  }
}

TEST_F(PaneLabels, ScaleInCentimetresPerSecond) {
  vessel.param.type_resol = 2;
  vessel.param.angle = 0;
  const PaneScaleTexts t = paneScaleTexts(vessel.param);
  EXPECT_EQ(t.unit, "cm/s");
  // The baseline is not shifted here, so the bottom label is 0; speeds are expected as whole
  // numbers, without a decimal point.
  EXPECT_EQ(t.value[0], "0");
  EXPECT_NE(t.value[4], "0");
  EXPECT_EQ(t.value[4].find('.'), std::string::npos);
}

}  // namespace
