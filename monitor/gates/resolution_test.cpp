#include "monitor/gates/resolution.h"

#include <gtest/gtest.h>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "monitor/state/gate_globals.h"

namespace {

class Resolution : public ::testing::Test {
 protected:
  void SetUp() override {
    savedParams_ = CurrentParamSpectre;
    savedBilateral_ = mode_bilateral;
    savedSoundTrack_ = flag_record_sound_track;
    initTabResolution(1);
    transfertDefaultDopp();
    loadDefaultParameters(8);  // four 2 MHz gates, window 6
    initStructParamSpectre(CurrentParamSpectre);
    mode_bilateral = 0;
    flag_record_sound_track = 1;
  }
  // The M-mode depth and the bilateral flag set here bound every later
  // recording's resolution: put them back.
  void TearDown() override {
    CurrentParamSpectre = savedParams_;
    mode_bilateral = savedBilateral_;
    flag_record_sound_track = savedSoundTrack_;
  }
  // With a 2 MHz probe and no M-mode the shortest period is M-mode depth +
  // window + 3 in pulse repetition units.
  void limitFromModeMDepth(int depth) {
    CurrentParamSpectre.modeMValue[0] = CurrentParamSpectre.modeMValue[1] = uint8_t(depth);
  }

  decltype(CurrentParamSpectre) savedParams_{};
  int savedBilateral_ = 0, savedSoundTrack_ = 0;
};

TEST_F(Resolution, LimitAndHighSpeed) {
  struct Case { int modeMDepth, bilateral, wanted, resolution, modeHS; } cases[] = {
      {50, 0, 9, 6, 0},  // limit 6
      {50, 1, 9, 5, 0},  // bilateral sound-track recording: one step below the limit
      {50, 1, 4, 4, 0},
      {80, 0, 1, 1, 1},  // limit 4: resolution 1 goes high-speed
      {80, 0, 2, 2, 0},
      {0, 0, 9, 9, 0},
  };
  for (const auto& c : cases) {
    limitFromModeMDepth(c.modeMDepth);
    mode_bilateral = c.bilateral;
    DoppGate* r = pCurrentDopp[0];
    getNewResolHS(r, c.wanted, 0);
    EXPECT_EQ(r->resolution, c.resolution) << c.modeMDepth << "/" << c.wanted;
    EXPECT_EQ(r->modeHS, c.modeHS) << c.modeMDepth << "/" << c.wanted;
  }
  limitFromModeMDepth(50);
  EXPECT_EQ(getResolMax(0), 6);
}

TEST_F(Resolution, NeverBelowTheSlowestCode) {
  limitFromModeMDepth(250);  // limit 0
  mode_bilateral = 1;
  getNewResolHS(pCurrentDopp[0], 5, 0);
  EXPECT_EQ(pCurrentDopp[0]->resolution, 0);
}

}  // namespace
