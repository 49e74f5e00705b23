/*
 * Checks the paging arithmetic of the frozen ring and the marks cleared when the window goes. The
 * tests set the ring's global length, speed and first valid column directly and read num_col_aff
 * back after each scroll. The fixture restores those three globals and sets num_col_aff to 0, so
 * the cases do not affect later tests.
 */
#include "diag/panes/spectre_pane.h"

#include <gtest/gtest.h>

#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

namespace {

// One ring set-up: its length in columns, the columns per pixel, and the first valid column, which
// goes into num_last_colonne.
struct RingState {
  int length, speed, last;
};

class DopplerPagingTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = {buff_spectre_length, speedDopp, num_last_colonne}; }
  void TearDown() override {
    buff_spectre_length = saved_.length;
    speedDopp = saved_.speed;
    num_last_colonne = saved_.last;
    num_col_aff = 0;
  }
  static void ring(const RingState& r) {
    buff_spectre_length = r.length;
    speedDopp = r.speed;
    num_last_colonne = r.last;
  }
  RingState saved_{};
};

TEST_F(DopplerPagingTest, PageStartHeldInsideTheRing) {
  struct Case {
    RingState r;
    int c, first;
  } cases[] = {
      {{12000, 1, 0}, -1, 11200}, {{12000, 1, 0}, 11500, 11200}, {{12000, 1, 0}, 300, 300},
      {{12000, 8, 0}, -1, 5600},  {{4000, 8, 0}, -1, 0},          {{4000, 8, 1200}, 2000, 0},
      // Fewer columns than a page: the page still ends at the ring end.
      {{4000, 2, 500}, -1, 2400}, {{12000, 1, 11900}, -1, 11200},
  };
  // A page at speed 8 spans 6400 columns, more than a ring of 4000, so its start is 0 whatever is
  // asked and wherever the valid columns begin.
  for (const Case& c : cases) {
    ring(c.r);
    EXPECT_EQ(getNumColBeginPage(c.c), c.first) << c.r.length << "/" << c.r.speed << "/" << c.c;
  }
  speedDopp = 4;
  // 100 + 4 * 800 - 1: the end is the last column of the page, not the one after it.
  EXPECT_EQ(getNumColEndPage(100), 3299);
}

TEST_F(DopplerPagingTest, ScrollingStopsAtBothEnds) {
  ring({12000, 2, 1000});
  num_col_aff = 1100;
  scrollLeft(100);  // 200 columns back: before the first valid one
  EXPECT_EQ(num_col_aff, 1000);
  scrollRight(10);
  EXPECT_EQ(num_col_aff, 1020);
  // 1020 + 2 * 10000 is far past the ring, so the start falls back to the last full page, 12000 -
  // 2 * 800.
  scrollRight(10000);
  EXPECT_EQ(num_col_aff, 12000 - 1600);
  scrollHome();
  EXPECT_EQ(num_col_aff, 1000);
  scrollEnd();
  EXPECT_EQ(num_col_aff, 10400);
  ring({4000, 8, 0});
  scrollEnd();
  EXPECT_EQ(num_col_aff, 0);
}

}  // namespace

namespace {

// A destroyed window leaves no pane marked as drawn; the M-mode pane's mark
// only while M-mode is shown.
TEST(DopplerWindowEnd, DestroyClearsTheDrawnMarks) {
  const int savedModeM = CurrentParamSpectre.modeM;
  for (int modeM : {0, 1}) {
    CurrentParamSpectre.modeM = static_cast<decltype(CurrentParamSpectre.modeM)>(modeM);
    damage_spectre_ok = 1;
    damage_modeM_ok = 1;
    // Null arguments will do, as the callback reads only the global M-mode setting.
    on_destroyWindow(nullptr, nullptr, nullptr);
    EXPECT_EQ(damage_spectre_ok, 0);
    EXPECT_EQ(damage_modeM_ok, modeM == 1 ? 0 : 1);
  }
  CurrentParamSpectre.modeM = static_cast<decltype(CurrentParamSpectre.modeM)>(savedModeM);
}

}  // namespace
