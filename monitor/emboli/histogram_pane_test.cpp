// The emboli module pane in the monitoring window: its widgets, the bars
// drawn from the counts, the colours and button of the detection state, and
// the module switch.
#include "monitor/emboli/histogram_pane.h"

#include <gtest/gtest.h>

#include <string>

#include "common/emboli/param_emb.h"
#include "common/records/gate_records.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/emboli/emboli_level.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/state/draw_state.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/window/optional_module.h"
#include "platform/gui/photon.h"

namespace {

// The window needs no setup of its own here; this merely fills the callback that ApLinkWindow
// takes.
int noSetup(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

// A missing widget and a widget without text both read as "", so a comparison fails with a message
// instead of crashing on null.
std::string text(PtWidget_t* w) {
  const char* t = w ? PtGetString(w, Pt_ARG_TEXT_STRING) : nullptr;
  return t ? t : "";
}

// A null widget gives an area of all zeros.
PhArea_t areaOf(PtWidget_t* w) {
  PhArea_t a{};
  if (w) PtWidgetArea(w, &a);
  return a;
}

// Each test gets a fresh monitoring window with an empty histogram, detection off, no recording
// and the emboli module selected. The globals that SetUp changes are saved first and put back at
// the end.
class HistogramPane : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static local runs this once per process: the interface is started and the resources are
    // loaded for the first test, and later tests reuse them.
    static const bool loaded = [] {
      monitor_test::initHeadlessGui();
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
      ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/emboli_module.json");
      return true;
    }();
    (void)loaded;
    window_ = ApLinkWindow(nullptr, "monitoring", noSetup);
    ASSERT_NE(window_, nullptr);
    // The values have to be kept before the assignments below overwrite them.
    saved_.keep(monitorEmboli.counts, flag_embole, flag_monitoring, file_mode, mode_module_Q7, CurrentParamEmb,
                CurrentParamSpectre.modeM);
    monitorEmboli.counts = EmboliCounts{};
    flag_embole = 0;
    flag_monitoring = 0;
    file_mode = 0;
    mode_module_Q7 = 0;
    CurrentParamEmb = kDefaultParamEmb;
    // The pane is built directly, since setModuleEmbole would return at once with mode_module_Q7
    // at 0.
    setHistogramPres();
  }
  void TearDown() override {
    // The window goes before the globals are restored. It is null here if the test has already
    // destroyed it, which avoids destroying it twice.
    if (window_) PtDestroyWidget(window_);
    saved_.restore();
  }
  PtWidget_t* window_ = nullptr;
  monitor_test::SavedGlobals saved_;
};

TEST_F(HistogramPane, BuiltInTheWindowWithItsBarsSideBySide) {
  ASSERT_NE(ptPaneHisto, nullptr);
  EXPECT_EQ(PtWidgetParent(ptPaneHisto), window_);
  const PhArea_t pane = areaOf(ptPaneHisto);
  EXPECT_EQ(pane.pos.x, 732);
  EXPECT_EQ(pane.pos.y, 432);
  EXPECT_EQ(pane.size.w, 289);
  EXPECT_EQ(pane.size.h, 241);
  for (int k = 0; k < 8; ++k) {
    ASSERT_NE(ptRect_R[k], nullptr) << k;
    ASSERT_NE(ptRect_L[k], nullptr) << k;
    EXPECT_EQ(PtWidgetParent(ptRect_R[k]), ptPaneHisto);
    // The two bars of a class touch: both are 9 wide and the left side's bar starts 9 to the right
    // of the right side's. The next class must start further right than this pair's second bar.
    const PhArea_t r = areaOf(ptRect_R[k]), l = areaOf(ptRect_L[k]);
    EXPECT_EQ(r.size.w, 9);
    EXPECT_EQ(l.size.w, 9);
    EXPECT_EQ(l.pos.x, r.pos.x + 9) << k;
    if (k > 0) EXPECT_GT(r.pos.x, areaOf(ptRect_L[k - 1]).pos.x) << k;
  }
  for (PtWidget_t* w : {ptLineIntensity, ptLabelNbEmb1, ptLabelNbEmb2, ptLabelNbEmboleR, ptLabelNbEmboleL,
                        ptLabelNbEmboleTot})
    EXPECT_NE(w, nullptr);
  for (const char* name : {"PtGroupTopArrow", "PtLineTop1", "PtGroupRightArrow", "PtLineRight1", "PtGridNbEmb",
                           "PtLabelSignalIntensity"})
    EXPECT_TRUE(ApWidget(name) && PtWidgetIsRealized(ApWidget(name))) << name;
  // The stroke hangs under its arrow group, not directly under the pane.
  EXPECT_EQ(PtWidgetParent(ApWidget("PtLineTop0")), ApWidget("PtGroupTopArrow"));
}

// Closing the window forgets the pane's widgets: a later detection that
// resets the histogram writes into none of them.
TEST_F(HistogramPane, ClosedWindowLeavesNoWidgetPointingIntoIt) {
  ASSERT_NE(ptLabelNbEmb1, nullptr);
  PtDestroyWidget(window_);
  // Cleared so that TearDown does not destroy the same window again.
  window_ = nullptr;
  for (PtWidget_t* w : {ptPaneHisto, ptLineIntensity, ptLabelNbEmb1, ptLabelNbEmb2, ptLabelNbEmboleR,
                        ptLabelNbEmboleL, ptLabelNbEmboleTot})
    EXPECT_EQ(w, nullptr);
  for (PtWidget_t* w : ptRect_R) EXPECT_EQ(w, nullptr);
  for (PtWidget_t* w : ptRect_L) EXPECT_EQ(w, nullptr);
  for (PtWidget_t* w : ptLabelIntEmb) EXPECT_EQ(w, nullptr);
  // The labels are null now, so the check is that this call returns without touching a destroyed
  // widget.
  affScaleEmbole();  // nothing left to write
}

TEST_F(HistogramPane, BarsRiseFromTheBaseLineByTheScale) {
  const int base = areaOf(ptLineIntensity).pos.y + 1;
  // The scale steps from 20 to 40 to 80 as soon as the highest class count passes it, and a full
  // scale bar is 142 high. The expected heights are count x 142 / scale with the fraction dropped:
  // 21 at scale 40 is 74.55, so 74, and 1 at scale 80 is 1.775, so 1.
  struct Case {
    int right0, left0, scale, rightHeight, leftHeight;
  } cases[] = {{20, 10, 20, 142, 71}, {21, 0, 40, 74, 0}, {40, 3, 40, 142, 10}, {41, 1, 80, 72, 1}, {0, 0, 20, 0, 0}};
  for (const Case& c : cases) {
    monitorEmboli.counts = EmboliCounts{};
    monitorEmboli.counts.tab_nb_embole_R[0] = c.right0;
    monitorEmboli.counts.tab_nb_embole_L[0] = c.left0;
    // The left count is put in the first and the last class, so both ends of the bar array are
    // checked; the left total is therefore twice left0.
    monitorEmboli.counts.tab_nb_embole_L[7] = c.left0;
    monitorEmboli.counts.nb_embole_R = c.right0;
    monitorEmboli.counts.nb_embole_L = 2 * c.left0;
    monitorEmboli.counts.nb_tot_embole = c.right0 + 2 * c.left0;
    drawHistogram();
    SCOPED_TRACE(c.right0);
    EXPECT_EQ(nb_embole_max, c.scale);
    EXPECT_EQ(text(ptLabelNbEmb2), std::to_string(c.scale));
    EXPECT_EQ(text(ptLabelNbEmb1), std::to_string(c.scale / 2));
    const PhArea_t r = areaOf(ptRect_R[0]), l = areaOf(ptRect_L[0]), l7 = areaOf(ptRect_L[7]);
    EXPECT_EQ(r.size.h, c.rightHeight);
    EXPECT_EQ(r.pos.y, base - c.rightHeight);
    EXPECT_EQ(l.size.h, c.leftHeight);
    EXPECT_EQ(l7.size.h, c.leftHeight);
    EXPECT_EQ(l.pos.y, base - c.leftHeight);
    // A class without emboli must have no height, whatever the scale.
    EXPECT_EQ(areaOf(ptRect_R[3]).size.h, 0);
    EXPECT_EQ(text(ptLabelNbEmboleTot), "Nb embole : " + std::to_string(c.right0 + 2 * c.left0) + "\n");
    EXPECT_EQ(text(ptLabelNbEmboleR), std::to_string(c.right0));
    EXPECT_EQ(text(ptLabelNbEmboleL), std::to_string(2 * c.left0));
  }
}

TEST_F(HistogramPane, DetectionStateColoursThePaneAndNamesTheButton) {
  PtWidget_t* button = ApWidget("PtButtonStartDetection");
  ASSERT_NE(button, nullptr);
  PtSetResource(button, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);  // as a stopped recording leaves it
  // Colour and text follow flag_embole alone, and Pt_BLOCKED is cleared in every case, whatever
  // the file mode.
  struct Case {
    int embole, mode;
    long colour;
    const char* text;
    bool blocked;
  } cases[] = {{0, 0, kHistogramColourOff, "Enable ED", false},
               {1, 0, kHistogramColourOn, "Disable ED", false},
               {1, 2, kHistogramColourOn, "Disable ED", false},
               {0, 2, kHistogramColourOff, "Enable ED", false},
               {0, 1, kHistogramColourOff, "Enable ED", false}};
  for (const Case& c : cases) {
    flag_embole = c.embole;
    file_mode = c.mode;
    showModeEmbole();
    SCOPED_TRACE(std::to_string(c.embole) + "/" + std::to_string(c.mode));
    EXPECT_EQ(PtGetLong(ptPaneHisto, Pt_ARG_FILL_COLOR), c.colour);
    EXPECT_EQ(text(button), c.text);
    EXPECT_EQ((PtWidgetFlags(button) & Pt_BLOCKED) != 0, c.blocked);
    // With mode 0 only Pt_BLOCKED is cleared, so the ghost flag set above is still there when the
    // third case, the first with mode 2, has to clear it.
    if (c.mode == 2) EXPECT_EQ(PtWidgetFlags(button) & Pt_GHOST, 0L);  // the redo stays within reach
  }
  // The class bounds follow the threshold and the step: each under the left
  // edge of its class's bars (a "0" there put every class one step low), the
  // last class open above. With no step every embolus is in the first class.
  CurrentParamEmb.threshold = 9;
  CurrentParamEmb.classWidth = 4;
  showEmbLevelValues();
  // Label k is 9 + 4k, up to 37 for the last class. The ninth would be 41 but stays empty because
  // that class has no upper limit.
  const char* limits[] = {"9", "13", "17", "21", "25", "29", "33", "37", ""};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(text(ptLabelIntEmb[k]), limits[k]) << k;
  // The middle of a label has to lie left of the right side's bar, which is the first of the pair
  // in its class.
  for (int k = 0; k < 8; ++k)
    EXPECT_LT(areaOf(ptLabelIntEmb[k]).pos.x + areaOf(ptLabelIntEmb[k]).size.w / 2, areaOf(ptRect_R[k]).pos.x) << k;
  CurrentParamEmb.classWidth = 0;
  showEmbLevelValues();
  EXPECT_EQ(text(ptLabelIntEmb[0]), "9");
  for (int k = 1; k < 9; ++k) EXPECT_EQ(text(ptLabelIntEmb[k]), "") << k;
}

TEST_F(HistogramPane, ModuleSwitchWaitsForTheRecordingAndTakesMModeAway) {
  // With another module selected, the recording flag is the only thing that can hold the switch
  // back, so this isolates that guard.
  mode_module_Q7 = 1;
  flag_monitoring = 1;
  PtWidget_t* before = ptPaneHisto;
  setModuleEmbole();
  EXPECT_EQ(mode_module_Q7, 1);
  EXPECT_EQ(ptPaneHisto, before);

  flag_monitoring = 0;
  CurrentParamSpectre.modeM = 1;
  // Detection is on before the switch, so the rebuilt pane has to take the "on" colour from
  // showModeEmbole and not keep the one it was created with.
  flag_embole = 1;
  displayModuleEmboliDetection();
  EXPECT_EQ(mode_module_Q7, 0);
  // The switch clears modeM only with mode_doppler at 1, a value this test takes as it finds it.
  EXPECT_EQ(CurrentParamSpectre.modeM, 0);
  ASSERT_NE(ptPaneHisto, nullptr);
  // The lookup by name and the global must agree, which shows that the pointer follows the newly
  // built pane.
  EXPECT_EQ(ApWidget("PtPaneHisto"), ptPaneHisto);
  EXPECT_EQ(PtGetLong(ptPaneHisto, Pt_ARG_FILL_COLOR), kHistogramColourOn);
  // Shown already: nothing.
  PtWidget_t* shown = ptPaneHisto;
  // The mode is 0 by now, so the second guard returns before anything is destroyed and the pointer
  // stays the same.
  setModuleEmbole();
  EXPECT_EQ(ptPaneHisto, shown);
}

}  // namespace
