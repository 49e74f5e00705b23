// tcddiag's M-mode depth slider as a clinician sees it: wherever the gate is
// moved (its rectangle dragged up or down), the slider's thumb stands level
// with the gate's rectangle on the depth scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace {

using tcddiag_process::Program;

class ModeMSliderProgram : public ProgramRootTest {
 protected:
  // x, y, w, h of a widget in its parent, as the driver reads them.
  static bool areaOf(Program& p, const std::string& widget, int a[4]) {
    const std::string r = p.driver("get " + widget + " area");
    return std::sscanf(r.c_str(), "ok %d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3]) == 4;
  }
  static long numberOf(Program& p, const std::string& widget, const std::string& resource) {
    const std::string r = p.driver("get " + widget + " " + resource);
    long v = -1;
    std::sscanf(r.c_str(), "ok %ld", &v);
    return v;
  }
  // The row of the thumb's middle in the slider's parent: minimum at the
  // foot, the 10-pixel handle travelling the slider's height less its own.
  static double thumbMiddle(Program& p) {
    int a[4];
    if (!areaOf(p, "PtSliderDepthModeM", a)) return -1000;
    const long lo = numberOf(p, "PtSliderDepthModeM", "gauge_minimum");
    const long hi = numberOf(p, "PtSliderDepthModeM", "gauge_maximum");
    const long v = numberOf(p, "PtSliderDepthModeM", "gauge_value");
    return a[1] + 5 + (1.0 - double(v - lo) / double(hi - lo)) * (a[3] - 10);
  }
  static double rectMiddle(Program& p) {
    int a[4];
    if (!areaOf(p, "PtRectDepthModeM", a)) return -2000;
    return a[1] + a[3] / 2.0;
  }
};

TEST_F(ModeMSliderProgram, ThumbStandsLevelWithTheGateWhereverItIsMoved) {
  writeThreeVesselProtocol();
  Program p(root_, {"1", "Three"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
  ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
  ASSERT_EQ(p.driver("get PtRawTrendModeM realized"), "ok 1") << p.output();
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
