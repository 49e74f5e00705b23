// The live Doppler window of the real tcddiag program on the simulated board
// (72 beats a minute): the sweep when the GUI thread is held up as on a
// loaded machine, and the heart rate before the first full beat.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/display/envelope_trace.h"
#include "diag/tests/doppler_window_fixture.h"

namespace {

using namespace doppler_window;

class LivePaneProgram : public DopplerWindowProgram {};

// Top row of the forward envelope in pixel column x of the upper pane, or -1
// where none is drawn.
int envelopeTop(const Screen& s, int x) {
  for (int y = kTopY; y < kTopY + kPaneH; ++y)
    if (s.at(kTopX + x, y) == kColorEnvelope) return y;
  return -1;
}

TEST_F(LivePaneProgram, ColumnsKeepTheirSweepPlaceWhenDrawingLags) {
  // The board runs in real time. On a starved machine the sweep may reach the
  // pane's end before the screenshot is taken, or the GUI thread may still
  // hold columns it has not drawn when it takes it: neither says anything of
  // the program, and such a run starts again from a fresh program. Columns
  // truly lost are lost in every run.
  std::string last;
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    std::filesystem::remove(root_ + "/board.log");
    Program p(root_, {"1", "Carotid"});
    ASSERT_GT(p.pid(), 0);
    ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
    // A loaded machine: the window is drawn about every 30 columns. At 72
    // beats a minute and one column a pixel, beats are 167 pixels apart.
    while (columns(p) < 450) ASSERT_EQ(p.driver("stall 150"), "ok");
    const int before = columns(p);
    const Screen live(shot(p, "live_lagging.png"));
    const int after = columns(p);
    ASSERT_TRUE(live.ok());
    if (after >= kPaneW - 10) {
      last = "the sweep wrapped: the machine is too slow for this test";
      continue;
    }

    // Every column received so far has its pixel column, side by side from
    // the left. Columns the board dropped for a starved host never came.
    const bool starved = overruns(p) > 0;
    int drawn = 0;
    while (drawn < kPaneW && envelopeTop(live, drawn) >= 0) ++drawn;
    if (!starved && drawn < before * 9 / 10 - 10) {
      last = "columns lost: " + std::to_string(drawn) + " drawn of " + std::to_string(before);
      continue;
    }
    EXPECT_LE(drawn, after + 2);
    for (int x = drawn + 2; x < kPaneW; ++x) EXPECT_LT(envelopeTop(live, x), 0) << "drawn past the sweep at x " << x;

    // Systolic peaks: the highest envelope points, one a beat.
    int highest = kTopY + kPaneH;
    for (int x = 0; x < drawn; ++x) highest = std::min(highest, envelopeTop(live, x));
    std::vector<int> peaks;
    for (int x = 0; x < drawn; ++x) {
      if (envelopeTop(live, x) > highest + 6) continue;
      if (peaks.empty() || x - peaks.back() > 40) peaks.push_back(x);
    }
    ASSERT_GE(peaks.size(), 2u);
    // Beats of dropped columns are narrower: their spacing is the board's only
    // when the host received every column.
    if (starved) return;
    for (size_t i = 1; i < peaks.size(); ++i) EXPECT_NEAR(peaks[i] - peaks[i - 1], 167, 12) << "peak " << i;
    return;
  }
  FAIL() << last;
}

TEST_F(LivePaneProgram, HeartRateWaitsForTheFirstFullBeat) {
  Program p(root_, {"1", "Carotid"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  // Acquisitions that start at different places of the heart cycle: the
  // first heart rate shown is the board's (71 or 72), never one taken from
  // the rise at the start.
  int judged = 0;
  for (int start = 0; start < 10; ++start) {
    SCOPED_TRACE(start);
    const int overrunsBefore = overruns(p);
    std::string hr = "ok -----";
    for (int polls = 0; polls < 100 && hr == "ok -----"; ++polls) {
      ASSERT_EQ(p.driver("wait pulse 10 30000").substr(0, 2), "ok");
      hr = p.driver("get PtLabelValIndice5 text_string");
    }
    ASSERT_NE(hr, "ok -----") << "no heart rate";
    // Columns dropped for a held-off host shorten the beat: such a start
    // shows a rate the host measured but not the board's.
    if (overruns(p) == overrunsBefore) {
      EXPECT_NEAR(std::stoi(hr.substr(3)), 72, 2) << hr;
      ++judged;
    }
    // Freeze, then Redo after a pause that moves the next start a tenth of
    // a cycle on (a cycle is 833 ms).
    EXPECT_EQ(p.driver("key space"), "ok");
    EXPECT_EQ(p.driver("sleep " + std::to_string(83 * start)), "ok");
    EXPECT_EQ(p.driver("click PtButtonSigneDopp"), "ok");
    EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Freeze");
  }
  EXPECT_GT(judged, 0) << "the board dropped columns in every acquisition";
  end(p);
}

}  // namespace
