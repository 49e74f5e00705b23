// A vessel whose probe has no depth (continuous wave) switches M-mode off
// when the board is programmed, and the M-mode module shown for it goes with
// it: the board programming tells the module through what the program wired
// at start-up.
#include <gtest/gtest.h>

#include "diag/board/board_programming.h"
#include "diag/modem/modem_module.h"
#include "diag/replay/sound_track_fixture.h"

namespace {

class ModeMSwitchedOff : public SoundTrackReplay {
 protected:
  void SetUp() override {
    SoundTrackReplay::SetUp();
    saved_ = CurrentParamSpectre;
  }
  void TearDown() override {
    // A module left by a failed check goes before its window does.
    if (modeMWidgets.pane) setModuleVaVModeM(0);
    CurrentParamSpectre = saved_;
    SoundTrackReplay::TearDown();
  }
  ParamSpectre saved_{};
};

TEST_F(ModeMSwitchedOff, AProbeWithoutDepthTakesTheModuleAway) {
  ParamDop* p = currentParamDop();
  ASSERT_NE(p, nullptr);
  setModuleVaVModeM(1);
  ASSERT_NE(modeMWidgets.pane, nullptr);
  ASSERT_EQ(CurrentParamSpectre.modeM, 1);
  p->pulse = 0;
  ASSERT_EQ(setParamDopp(p, 1), 0);
  EXPECT_EQ(CurrentParamSpectre.modeM, 0);
  EXPECT_EQ(modeMWidgets.pane, nullptr);
}

}  // namespace
