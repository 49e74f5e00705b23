#include "monitor/display/spectre_panes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/gate_records.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/tests/gui_fixture.h"

namespace {

std::vector<PtWidget_t*> childrenOf(PtWidget_t* w) {
  std::vector<PtWidget_t*> out;
  for (PtWidget_t* c = PtWidgetChildFront(w); c != nullptr; c = PtWidgetBrotherBehind(c)) out.push_back(c);
  return out;
}

// Every name under w, depth first.
void namesUnder(PtWidget_t* w, std::vector<std::string>& out) {
  for (PtWidget_t* c : childrenOf(w)) {
    out.push_back(PtWidgetName(c) ? PtWidgetName(c) : "");
    namesUnder(c, out);
  }
}

PhArea_t areaOf(PtWidget_t* w) {
  PhArea_t a{};
  PtWidgetArea(w, &a);
  return a;
}

class SpectrePanes : public ::testing::Test {
 protected:
  void SetUp() override {
    window = monitor_test::openTestMonitoringWindow();
    ASSERT_NE(window, nullptr);
    acq = ApWidget("PtPaneAcq");
    ASSERT_NE(acq, nullptr);
    for (int g = 0; g < 4; ++g) saved[g] = pCurrentDopp[g];
    transfertDefaultDopp();
  }
  void TearDown() override {
    if (window) PtDestroyWidget(window);
    clearSpectrePaneArrays();
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved[g];
  }
  // Gates of our own: probe type, pulsed flag and frequency code.
  void useGates(std::initializer_list<DoppGate> records) {
    int g = 0;
    for (const DoppGate& r : records) {
      own[g] = r;
      pCurrentDopp[g] = &own[g];
      ++g;
    }
  }
  static DoppGate gate(int probeType, int pulsed, int freqCode) {
    DoppGate d{};
    d.probeType = uint8_t(probeType);
    d.depthGated = uint8_t(pulsed);
    d.freqCode = uint8_t(freqCode);
    return d;
  }
  PtWidget_t* window = nullptr;
  PtWidget_t* acq = nullptr;
  DoppGate* saved[4];
  DoppGate own[4];
};

TEST_F(SpectrePanes, EveryConfigurationGetsOnePanePerGateAtItsSlot) {
  for (int config = 0; config < 12; ++config) {
    SCOPED_TRACE("configuration " + std::to_string(config));
    loadDefaultParameters(config);
    getModeConfig(config);
    setWidgetDim(mode_widget);
    setWidgetPresentation(config, mode_widget);
    const PaneLayout& layout = paneLayout(mode_widget);

    int inUse = 0;
    for (int g = 0; g < 4; ++g) {
      const bool used = pCurrentDopp[g]->probeType != 0;
      ASSERT_EQ(paneSpectre[g] != nullptr, used) << "gate " << g;
      if (!used) {
        EXPECT_EQ(ptRawSpectre[g], nullptr);
        continue;
      }
      ++inUse;
      EXPECT_EQ(PtWidgetParent(paneSpectre[g]), acq);
      EXPECT_TRUE(PtWidgetIsRealized(paneSpectre[g]));
      const PanePos slot = paneSlotPosition(layout, tab_config_aff[config][g]);
      EXPECT_EQ(areaOf(paneSpectre[g]).pos.x, slot.x);
      EXPECT_EQ(areaOf(paneSpectre[g]).pos.y, slot.y);
      // The spectrum widget: at init_raw_w, init_raw_h, raw_w wide, 256 or 128 rows.
      ASSERT_NE(ptRawSpectre[g], nullptr);
      EXPECT_EQ(PtWidgetParent(ptRawSpectre[g]), paneSpectre[g]);
      const PhArea_t raw = areaOf(ptRawSpectre[g]);
      EXPECT_EQ(raw.pos.x, init_raw_w);
      EXPECT_EQ(raw.pos.y, init_raw_h);
      EXPECT_EQ(raw.size.w, raw_w);
      EXPECT_EQ(raw.size.h, layout.rawH);
      EXPECT_STREQ(PtWidgetName(ptRawSpectre[g]), (std::string("PtRawSpectre") + layout.suffix).c_str());
      // Groups hold their members; index slots sit in the index area; the velocity
      // slider is as high as the image.
      EXPECT_EQ(PtWidgetParent(ptLabelAngleValue[g]), ptGroupAngle[g]);
      EXPECT_TRUE(PtWidgetIsRealized(ptLabelAngleValue[g]));
      EXPECT_EQ(PtWidgetParent(ptPaneIndexName3[g]), paneIndices[g]);
      EXPECT_EQ(PtWidgetParent(ptLabelIndexValueN3[g]), ptPaneIndexName3[g]);
      EXPECT_EQ(areaOf(ptSliderSpeedValue[g]).size.h, layout.rawH);
      EXPECT_EQ(ptLabelRes8[g] != nullptr, true);
      EXPECT_EQ(ptLabelSpeed8[g] != nullptr, layout.speedLabels == 9);
      // Velocity scale labels: 16 pixels apart over 128 rows, 32 over 256.
      const int step = layout.rawH / 8;
      EXPECT_EQ(areaOf(ptLabelRes0[g]).pos.y - areaOf(ptLabelRes1[g]).pos.y, step);
      EXPECT_EQ(areaOf(ptLabelRes0[g]).pos.y - areaOf(ptLabelRes8[g]).pos.y, 8 * step);
    }
    EXPECT_EQ(int(childrenOf(acq).size()), inUse);
  }
}

TEST_F(SpectrePanes, ContinuousPulsedAndToGatesInEachLayout) {
  // Gate 0 pulsed 2 MHz, gate 1 continuous wave, gate 2 a TO probe pulsed at
  // 4 MHz, gate 3 unused.
  useGates({gate(3, 1, 2), gate(5, 0, 2), gate(11, 1, 4), gate(0, 1, 2)});
  for (int layout : {1, 2, 3}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    setWidgetDim(layout);
    setWidgetPresentation(8, layout);
    // Pulsed: depth, gate, power and thermal-index groups; the depth and gap
    // button except in layout 1.
    EXPECT_NE(ptGroupDepth[0], nullptr);
    EXPECT_NE(ptLabelGateValue[0], nullptr);
    EXPECT_NE(ptLabelPowerValue[0], nullptr);
    EXPECT_NE(ptLabelTICValue[0], nullptr);
    EXPECT_EQ(ptButtonDepthGap[0] != nullptr, layout != 1);
    // The thermal index is shown for frequency codes 1 and 2 only.
    EXPECT_NE(areaOf(ptGroupTIC[0]).pos.x, 2000);
    EXPECT_EQ(areaOf(ptGroupTIC[2]).pos.x, 2000);
    EXPECT_EQ(areaOf(ptGroupTIC[2]).pos.y, 2000);
    // Continuous wave: none of them.
    EXPECT_EQ(ptGroupDepth[1], nullptr);
    EXPECT_EQ(ptLabelDepthValue[1], nullptr);
    EXPECT_EQ(ptGroupGate[1], nullptr);
    EXPECT_EQ(ptGroupPower[1], nullptr);
    EXPECT_EQ(ptGroupTIC[1], nullptr);
    EXPECT_EQ(ptButtonDepthGap[1], nullptr);
    EXPECT_NE(ptGroupGain[1], nullptr);
    // Patient data only for the TO probe.
    EXPECT_EQ(paneTO[0], nullptr);
    EXPECT_EQ(paneTO[1], nullptr);
    ASSERT_NE(paneTO[2], nullptr);
    EXPECT_EQ(PtWidgetParent(ptLabelPressureTime[2]), paneTO[2]);
    EXPECT_EQ(PtWidgetParent(paneTO[2]), paneSpectre[2]);
    // The two images of logo_dbase.
    for (int g : {0, 1, 2}) {
      EXPECT_NE(PtGetLong(ptButtonSetSound[g], Pt_ARG_LABEL_IMAGE), 0) << g;
      EXPECT_NE(PtGetLong(ptLabelFilterUpDown[g], Pt_ARG_LABEL_IMAGE), 0) << g;
    }
    // The gate without a probe has nothing, and keeps its slot empty.
    EXPECT_EQ(paneSpectre[3], nullptr);
    EXPECT_EQ(childrenOf(acq).size(), 3u);
  }
}

TEST_F(SpectrePanes, RebuildLeavesNothingOfThePreviousLayout) {
  useGates({gate(3, 1, 2), gate(4, 1, 2), gate(6, 1, 2), gate(7, 1, 2)});
  setWidgetPresentation(8, 3);
  PtWidget_t* oldRaw = ptRawSpectre[3];
  ASSERT_NE(oldRaw, nullptr);
  own[2].probeType = 0;
  own[3].probeType = 0;
  setWidgetPresentation(4, 2);
  std::vector<std::string> names;
  namesUnder(acq, names);
  ASSERT_FALSE(names.empty());
  for (const std::string& n : names) EXPECT_EQ(n.substr(n.size() - 2), "_2") << n;
  EXPECT_EQ(childrenOf(acq).size(), 2u);
  // The gates that lost their pane point at no widget.
  EXPECT_EQ(ptRawSpectre[3], nullptr);
  EXPECT_EQ(paneSpectre[2], nullptr);
}

// A window closed with its panes leaves no entry pointing into it: the labels
// written afterwards (a resolution change, a redraw) find no widget.
TEST_F(SpectrePanes, ClosedWindowLeavesNoEntryPointingIntoIt) {
  useGates({gate(3, 1, 2), gate(4, 1, 2), gate(6, 1, 2), gate(7, 1, 2)});
  setWidgetPresentation(8, 3);
  ASSERT_NE(ptLabelRes0[0], nullptr);
  ASSERT_NE(ptLabelIndexValue0[3], nullptr);
  PtDestroyWidget(window);
  window = nullptr;
#define TCD_EXPECT_FORGOTTEN(name) \
  for (int g = 0; g < 4; ++g) EXPECT_EQ(name[g], nullptr) << #name "[" << g << "]";
  TCD_SPECTRE_PANE_ARRAYS(TCD_EXPECT_FORGOTTEN)
#undef TCD_EXPECT_FORGOTTEN
}

TEST_F(SpectrePanes, MissingWidgetsAreReportedAndTheBuildGoesOn) {
  useGates({gate(3, 1, 2), gate(4, 1, 2), gate(0, 0, 0), gate(0, 0, 0)});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  buildSpectrePanes(3, "SpectreMissing", 1, acq);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("i=0\n"), std::string::npos);
  EXPECT_NE(out.find("i=3\n"), std::string::npos);
  EXPECT_NE(out.find("erreur ApCreateDBWidget ptLabelSonde[1]\n"), std::string::npos);
  // Reported without the gate; the reverse index labels are not reported.
  EXPECT_NE(out.find("erreur ApCreateDBWidget PtLabelPower\n"), std::string::npos);
  EXPECT_NE(out.find("erreur ApCreateDBWidget paneIndices\n"), std::string::npos);
  EXPECT_EQ(out.find("ptLabelIndexValueN"), std::string::npos);
  EXPECT_EQ(out.find("ptLineSoundOff"), std::string::npos);
  // A group that is missing takes its members with it; the others are made.
  EXPECT_NE(out.find("erreur ApCreateDBWidget ptLabelDepth[0]\n"), std::string::npos);
  EXPECT_NE(ptLabelPowerValue[0], nullptr);
  EXPECT_EQ(PtWidgetParent(ptLabelPowerValue[0]), ptGroupPower[0]);
  EXPECT_EQ(ptLabelGate[0], nullptr);  // its group is missing
  EXPECT_NE(ptRawSpectre[1], nullptr);
  EXPECT_EQ(childrenOf(acq).size(), 2u);
}

TEST_F(SpectrePanes, AGateWithoutItsPaneIsSkippedWithAMessage) {
  useGates({gate(3, 1, 2), gate(0, 0, 0), gate(6, 0, 2), gate(0, 0, 0)});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  buildSpectrePanes(3, "SpectreNoPane", 1, acq);
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("erreur ApCreateDBWidget paneSpectre[0]\ngate 0: no spectrum pane"), std::string::npos);
  EXPECT_NE(out.find("erreur ApCreateDBWidget paneSpectre[2]\ngate 2: no spectrum pane"), std::string::npos);
  // Nothing else of those gates is made or reported.
  EXPECT_EQ(out.find("ptRawSpectre"), std::string::npos);
  EXPECT_EQ(ptRawSpectre[0], nullptr);
  EXPECT_TRUE(childrenOf(acq).empty());
}

}  // namespace
