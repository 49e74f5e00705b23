// tcddiag's M-mode depth slider as a clinician sees it: wherever the gate is
// moved (its rectangle dragged up or down), the slider's thumb stands level
// with the gate's rectangle on the depth scale.
#include <gtest/gtest.h>

#include <string>

#include "diag/tests/modem_pane.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

using modem_pane::rectMiddle;
using modem_pane::thumbMiddle;

class ModeMSliderProgram : public ModeMProgramTest {};

TEST_F(ModeMSliderProgram, ThumbStandsLevelWithTheGateWhereverItIsMoved) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_NO_FATAL_FAILURE(liveWithModeM(p));
  EXPECT_NEAR(thumbMiddle(p), rectMiddle(p), 3) << "as shown";
  for (int dy : {-60, 30, -20}) {
    const double before = rectMiddle(p);
    ASSERT_EQ(p.driver("drag PtRectDepthModeM 0 " + std::to_string(dy)), "ok");
    ASSERT_TRUE(waitColumns(p, columns(p), 20)) << p.output();
    EXPECT_NE(rectMiddle(p), before) << dy;
    EXPECT_NEAR(thumbMiddle(p), rectMiddle(p), 3) << "after a drag of " << dy;
  }
}

}  // namespace
