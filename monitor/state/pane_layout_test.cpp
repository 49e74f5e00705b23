/*
 * Checks the pane geometry and the plan of pane widgets against written-out values. Two tests
 * cover the sizes and slots; the other two look widgets up by name in the plans that
 * spectrePanePlan returns. One helper gives the item itself and the other its index, because the
 * order of the items is checked as well as their contents.
 */
#include "monitor/state/pane_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "monitor/display/pane_plan.h"

namespace {

// The sizes are read back from the globals that setWidgetDim fills; the database name and the
// image height have no global and come from the layout record.
TEST(PaneLayout, SizesOfTheThreeLayouts) {
  struct Case {
    int mode;
    const char* dbase;
    int paneW, paneH, rawW, rawX, rawY, rawH;
  } cases[] = {
      {1, "Spectre1", 1022, 415, 800, 45, 28, 256},
      {2, "Spectre2", 1022, 216, 800, 60, 24, 128},
      {3, "Spectre", 510, 216, 334, 32, 24, 128},
      {0, "Spectre", 510, 216, 334, 32, 24, 128},  // any other value: the small panes
  };
  for (const Case& c : cases) {
    setWidgetDim(c.mode);
    const PaneLayout& l = paneLayout(c.mode);
    EXPECT_STREQ(l.dbase, c.dbase);
    EXPECT_EQ(pane_w, c.paneW);
    EXPECT_EQ(pane_h, c.paneH);
    EXPECT_EQ(raw_w, c.rawW);
    EXPECT_EQ(init_raw_w, c.rawX);
    EXPECT_EQ(init_raw_h, c.rawY);
    EXPECT_EQ(l.rawH, c.rawH);
  }
}

TEST(PaneLayout, SlotsOfEachConfiguration) {
  // Layout 3 is spaced 510 by 216, so slot 1 lies one pane down, slot 2 one pane to the right and
  // slot 3 both.
  const PaneLayout& small = paneLayout(3);
  EXPECT_EQ(paneSlotPosition(small, 0).x, 0);
  EXPECT_EQ(paneSlotPosition(small, 1).y, 216);
  EXPECT_EQ(paneSlotPosition(small, 2).x, 510);
  EXPECT_EQ(paneSlotPosition(small, 3).x, 510);
  EXPECT_EQ(paneSlotPosition(small, 3).y, 216);
  // Configuration 2 puts gate 1 above gate 0; 3 puts gate 2 in the lower row;
  // 6 puts gate 1 top left, gate 0 bottom left, gate 2 top right; 11 stacks all.
  EXPECT_EQ(tab_config_aff[2][0], 1);
  EXPECT_EQ(tab_config_aff[2][1], 0);
  EXPECT_EQ(tab_config_aff[3][2], 1);
  EXPECT_EQ(tab_config_aff[6][1], 0);
  EXPECT_EQ(tab_config_aff[6][0], 1);
  EXPECT_EQ(tab_config_aff[6][2], 2);
  for (int g = 0; g < 4; ++g) EXPECT_EQ(tab_config_aff[11][g], 0);
}

// The result points into plan, so it is valid only as long as that vector lives unchanged; null
// means that no item has this name.
const PaneItem* find(const std::vector<PaneItem>& plan, const std::string& widget) {
  for (const PaneItem& it : plan)
    if (it.widget == widget) return &it;
  return nullptr;
}

// Index of the item in the plan, for comparing the order of two widgets; -1 when the name is
// absent.
int position(const std::vector<PaneItem>& plan, const std::string& widget) {
  for (size_t i = 0; i < plan.size(); ++i)
    if (plan[i].widget == widget) return int(i);
  return -1;
}

TEST(PanePlan, LayoutDifferences) {
  // The plans are kept in named locals because find returns pointers into them.
  const auto p1 = spectrePanePlan(1), p2 = spectrePanePlan(2), p3 = spectrePanePlan(3);
  // Every widget carries the layout's suffix.
  for (const PaneItem& it : p1) EXPECT_EQ(it.widget.substr(it.widget.size() - 2), "_1") << it.widget;
  // The last two characters are compared, as in PtButtonDepthGap_2.
  for (const PaneItem& it : p2) EXPECT_EQ(it.widget.substr(it.widget.size() - 2), "_2") << it.widget;
  // Layout 3 has an empty suffix, so its widgets are looked up by their bare names. The pane
  // itself is item 0.
  EXPECT_EQ(p3[0].widget, "PtPaneSpectre");
  EXPECT_EQ(p3[0].array, "paneSpectre");
  EXPECT_EQ(p3[1].widget, "PtRawSpectre");
  EXPECT_EQ(p3[1].array, "ptRawSpectre");
  // Layout 1 never has the depth and gap button.
  EXPECT_EQ(find(p1, "PtButtonDepthGap_1"), nullptr);
  ASSERT_NE(find(p2, "PtButtonDepthGap_2"), nullptr);
  // Being in the plan is not the whole condition: the item also carries in when the case it
  // applies to.
  EXPECT_EQ(find(p3, "PtButtonDepthGap")->when, PaneWhen::PulsedNotLayout1);
  // Layout 1 makes the filter image label first, and reports both differently.
  EXPECT_LT(position(p1, "PtLabelFilterUpDown_1"), position(p1, "PtLabelFilter_1"));
  // Layout 3 has the opposite order, the filter label before its image label.
  EXPECT_GT(position(p3, "PtLabelFilterUpDown"), position(p3, "PtLabelFilter"));
  EXPECT_EQ(find(p1, "PtLabelFilter_1")->report, PaneReport::CreateGate);
  EXPECT_EQ(find(p1, "PtLabelFilterUpDown_1")->logoImage, "PtButtonFilterLogo_1");
  EXPECT_EQ(find(p3, "PtLabelFilterUpDown")->logoImage, "PtButtonFilterLogo");
  // The audio logo has no suffix even in layout 2, whereas the filter logo of layout 1 ends in _1.
  EXPECT_EQ(find(p2, "PtButtonSetSound_2")->logoImage, "PtButtonAudioLogo");
  // Time axis: 9 labels in layouts 1 and 2, 4 in layout 3.
  EXPECT_NE(find(p2, "PtLabelSpeed8_2"), nullptr);
  // Labels count from 0, so an axis of four ends at PtLabelSpeed3 and PtLabelSpeed4 must be
  // missing.
  EXPECT_NE(find(p3, "PtLabelSpeed3"), nullptr);
  EXPECT_EQ(find(p3, "PtLabelSpeed4"), nullptr);
}

TEST(PanePlan, ContainersConditionsAndReports) {
  const auto p = spectrePanePlan(3);
  const PaneItem* depth = find(p, "PtGroupDepth");
  // An assertion that ends the test, since the next lines read through the pointer.
  ASSERT_NE(depth, nullptr);
  EXPECT_TRUE(depth->container);
  EXPECT_EQ(depth->when, PaneWhen::Pulsed);
  // The parent is a kind of container, not a particular one: PtLabelDepthValue and PtLabelRes8
  // both give Group.
  EXPECT_EQ(find(p, "PtLabelDepthValue")->parent, PaneParent::Group);
  EXPECT_EQ(find(p, "PtLabelTICValue")->when, PaneWhen::Pulsed);
  EXPECT_EQ(find(p, "PtGroupGain")->when, PaneWhen::Always);
  EXPECT_EQ(find(p, "PtPaneTO")->when, PaneWhen::TOProbe);
  EXPECT_EQ(find(p, "PtTextPressure")->parent, PaneParent::PaneTO);
  // Two levels of nesting: the index name pane lies in the indices pane, and the value label in an
  // index name pane.
  EXPECT_EQ(find(p, "PtPaneIndexName2")->parent, PaneParent::Indices);
  EXPECT_EQ(find(p, "PtLabelIndexValueN2")->parent, PaneParent::IndexName);
  EXPECT_EQ(find(p, "PtLabelIndexValueN2")->report, PaneReport::Silent);
  EXPECT_EQ(find(p, "PtLineSoundOff1")->report, PaneReport::Silent);
  EXPECT_EQ(find(p, "PtLabelPower")->report, PaneReport::NoGate);
  // The reported name is stored apart from the widget's name. They agree for PtLabelPower, but
  // PtLabelTIC is reported as ptLabelTIC and PtPaneIndices as paneIndices.
  EXPECT_EQ(find(p, "PtLabelPower")->reportName, "PtLabelPower");
  EXPECT_EQ(find(p, "PtLabelTIC")->reportName, "ptLabelTIC");
  EXPECT_EQ(find(p, "PtPaneIndices")->reportName, "paneIndices");
  EXPECT_EQ(find(p, "PtLabelRes8")->parent, PaneParent::Group);
  EXPECT_EQ(find(p, "PtTextSpeedValue")->parent, PaneParent::Pane);
}

}  // namespace
