// Test helper: tcddiag's M-mode module switched on by its button on a live
// vessel, and where it shows the gate, read through the test driver: its
// rectangle on the depth scale and the depth slider's thumb beside it.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "diag/tests/program_root.h"
#include "diag/tests/tcddiag_process.h"

namespace modem_pane {

// x, y, w, h of a widget in its parent, as the driver reads them.
inline bool areaOf(tcddiag_process::Program& p, const std::string& widget, int a[4]) {
  const std::string r = p.driver("get " + widget + " area");
  return std::sscanf(r.c_str(), "ok %d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3]) == 4;
}
inline long numberOf(tcddiag_process::Program& p, const std::string& widget, const std::string& resource) {
  const std::string r = p.driver("get " + widget + " " + resource);
  long v = -1;
  std::sscanf(r.c_str(), "ok %ld", &v);
  return v;
}
// The row of the thumb's middle in the slider's parent: minimum at the
// foot, the 10-pixel handle travelling the slider's height less its own.
inline double thumbMiddle(tcddiag_process::Program& p) {
  int a[4];
  if (!areaOf(p, "PtSliderDepthModeM", a)) return -1000;
  const long lo = numberOf(p, "PtSliderDepthModeM", "gauge_minimum");
  const long hi = numberOf(p, "PtSliderDepthModeM", "gauge_maximum");
  const long v = numberOf(p, "PtSliderDepthModeM", "gauge_value");
  return a[1] + 5 + (1.0 - double(v - lo) / double(hi - lo)) * (a[3] - 10);
}
inline double rectMiddle(tcddiag_process::Program& p) {
  int a[4];
  if (!areaOf(p, "PtRectDepthModeM", a)) return -2000;
  return a[1] + a[3] / 2.0;
}

}  // namespace modem_pane

class ModeMProgramTest : public ProgramRootTest {
 protected:
  // The three-vessel protocol's first vessel live, the module switched on.
  static void liveWithModeM(tcddiag_process::Program& p) {
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    ASSERT_TRUE(waitColumns(p, columns(p), 100)) << p.output();
    ASSERT_EQ(p.driver("click PtButtonModeM"), "ok");
    ASSERT_EQ(p.driver("get PtRawTrendModeM realized"), "ok 1") << p.output();
  }
};
