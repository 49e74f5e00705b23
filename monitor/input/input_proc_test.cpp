#include <gtest/gtest.h>

#include "monitor/input/input_proc.h"
#include "monitor/state/intake_state.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/window/archive_presentation.h"
#include "platform/gui/gui_driver.h"

namespace {

class InputPulse : public trend_test::TrendZoneTest {};

// The once-a-second pulse shows the live time while the board acquires; one
// still queued when the recording was stopped leaves the stopped page's time
// (the stop showed 10,2s of a 13 s recording; the late pulse wrote "13s").
TEST_F(InputPulse, ASecondQueuedBeforeTheStopLeavesTheStoppedPagesTime) {
  const long keptCurrent = current_time;
  const int keptFft = fftStarted;
  nb_col_env = 2600;
  trend_time = 13;
  current_time = 14;
  for (const int live : {1, 0}) {
    fftStarted = 0;
    val_time_current = 2040;
    displayCurrentTrendData();
    ASSERT_EQ(td::get("PtLabelCurrentTime", "text_string"), "10,2s");
    fftStarted = live;
    inputPulse(13 * 200 + 1);
    EXPECT_EQ(td::get("PtLabelCurrentTime", "text_string"), live ? "13s" : "10,2s") << live;
    EXPECT_EQ(td::get("PtLabelTrendTime", "text_string"), "12s") << live;
  }
  fftStarted = keptFft;
  current_time = keptCurrent;
}

}  // namespace
