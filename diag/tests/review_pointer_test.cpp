// The review's panes under the mouse, in the program itself, headless on the
// simulated board: a click makes a pane's vessel current, the menu button
// opens the pane's menu whose Remove takes the vessel out of the review,
// and a double click plays the vessel back in the Doppler window.
#include <gtest/gtest.h>

#include <string>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class ReviewPointerTest : public ProgramRootTest {
 protected:
  void SetUp() override {
    ProgramRootTest::SetUp();
    writePatientAndUser();
    writeThreeVesselProtocol();
  }
};

constexpr const char* kActive = "ok #3C6EA0";
constexpr const char* kDefault = "ok #0A1E3C";

TEST_F(ReviewPointerTest, ClickMenuAndDoubleClickOnPanes) {
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  walkToReview(p);
  // The basilar artery, stored last, is current: its pane (the last made)
  // stands out.
  ASSERT_EQ(p.driver("get PtLabelNameVP text_string"), "ok BA");
  EXPECT_EQ(p.driver("get PtPaneVP fill_color"), kActive);
  ASSERT_EQ(p.driver("get PtScrollContainerPres scroll_area_pos"), "ok 0,0");

  // A click on the right MCA's spectrum (first row, left) makes it current.
  EXPECT_EQ(p.driver("click PtScrollContainerPres 163 288"), "ok");
  EXPECT_EQ(p.driver("get PtPaneVP fill_color"), kDefault);

  // The menu button on the basilar artery's pane: current again, and its menu.
  EXPECT_EQ(p.driver("click PtRawAffV menu"), "ok");
  EXPECT_EQ(p.driver("get PtPaneVP fill_color"), kActive);
  ASSERT_EQ(p.driver("get delSpectrum realized"), "ok 1") << p.output();
  EXPECT_EQ(p.driver("get playExam realized"), "ok 1");
  // Remove from preview, confirmed: the MCA pair is left.
  EXPECT_EQ(p.driver("answer 1"), "ok");
  EXPECT_EQ(p.driver("click delSpectrum"), "ok");
  ASSERT_EQ(p.driver("wait answered 30000"), "ok") << p.output();
  EXPECT_EQ(p.driver("get PtLabelNameVP text_string"), "ok MCA");
  EXPECT_EQ(p.driver("get PtLabelSideP text_string"), "ok Left");
  EXPECT_EQ(p.driver("get PtPaneVP pos"), "ok 463,200");

  // A double click on the left MCA's pane plays it back in the Doppler window.
  EXPECT_EQ(p.driver("dclick PtRawAffV"), "ok");
  ASSERT_EQ(p.driver("wait widget doppler blocked 0 30000"), "ok") << p.output();
  EXPECT_NE(p.driver("get presentation realized"), "ok 1");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Stop playback");
  EXPECT_EQ(p.driver("get PtLabelVaisseauDopp text_string"), "ok MCA");
  EXPECT_EQ(p.driver("get PtLabelSideDopp text_string"), "ok Left");
  p.driver("quit 0");
  EXPECT_EQ(p.waitExit(), 0) << p.output();
}

}  // namespace
