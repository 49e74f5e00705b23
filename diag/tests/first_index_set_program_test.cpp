// The first index set the live Doppler window of the real tcddiag program
// shows for a vessel, and the one freezing at that moment keeps: its PI is
// what its own Vs, Vd and Vm give. (The first beat of an acquisition only
// armed the measurement and left the next cycle's minimum at 0: the first PI
// read Vs / Vm, 1.83-1.90 where Vs, Vd and Vm gave 1.19-1.26, and freezing
// then stored it.)
#include <gtest/gtest.h>

#include <string>

#include "diag/tests/doppler_window_fixture.h"

namespace {

using namespace doppler_window;

class FirstIndexSetProgram : public DopplerWindowProgram {
 protected:
  // The number a value label shows, or -1 while it shows none.
  static double shown(Program& p, int label) {
    const std::string text = p.driver("get PtLabelValIndice" + std::to_string(label) + " text_string");
    if (text.rfind("ok ", 0) != 0 || text.find("--") != std::string::npos) return -1;
    return std::stod(text.substr(3));
  }
};

TEST_F(FirstIndexSetProgram, FirstPIAgreesWithItsOwnVelocities) {
  Program p(root_, {"1", "Carotid"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // Acquisitions started at different places of the heart cycle (Freeze,
  // then Redo after a pause of a few tenths of a cycle).
  for (int start = 0; start < 4; ++start) {
    SCOPED_TRACE(testing::Message() << "acquisition " << start);
    double pi = -1;
    for (int polls = 0; polls < 200 && pi < 0; ++polls) {
      ASSERT_EQ(p.driver("wait pulse 5 30000").substr(0, 2), "ok");
      pi = shown(p, 4);
    }
    ASSERT_GE(pi, 0) << "no PI shown";
    // Freeze at once: the set the window shows is the one kept.
    EXPECT_EQ(p.driver("key space"), "ok");
    EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
    // The window's set: Vs, the mean curve's Vs, Vm, RI, PI and H.R.; Vd
    // is Vs (1 - RI), so the PI of its own velocities is Vs RI / Vm.
    const double vs = shown(p, 0), vm = shown(p, 2), ri = shown(p, 3);
    pi = shown(p, 4);
    ASSERT_GT(vm, 0);
    ASSERT_GT(ri, 0);
    const double own = vs * ri / vm;
    // Shown rounded (whole cm/s, RI to 0.01), and the beat's minimum may lie
    // a little below its end-diastole: within a tenth.
    EXPECT_NEAR(pi, own, 0.1 * own) << "Vs " << vs << " Vm " << vm << " RI " << ri;
    EXPECT_EQ(p.driver("sleep " + std::to_string(250 * start)), "ok");
    EXPECT_EQ(p.driver("click PtButtonSigneDopp"), "ok");
    EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
  }
  end(p);
}

}  // namespace
