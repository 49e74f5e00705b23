// The frames a video capture takes are the monitoring window's rows from its
// top, as the page and the snapshot take them: the first row's titles open
// each frame, for either frame size (the frames once started 20 rows down,
// for a title bar this platform's window does not have).
#include "monitor/export/video_capture.h"

#include <gtest/gtest.h>

#include "common/display/testing/window_band.h"
#include "common/export/testing/frame_file.h"
#include "common/export/video_frames.h"
#include "monitor/replay/replay_fixture.h"

namespace {

using namespace replay_test;

TEST_F(Replay, AVideoFrameHoldsTheWindowFromItsTopRow) {
  constexpr PgColor_t kTop = 0xFF0000, kFoot = 0x0000FF;
  PtWidget_t* top = frametest::windowBand(window_, 0, 3, kTop);
  struct Case {
    int fullScreen;
    int lastRow;  // of the window, the frame's last
  } cases[] = {{0, 432}, {1, 708}};
  for (const Case& c : cases) {
    PtWidget_t* foot = frametest::windowBand(window_, short(c.lastRow - 2), 3, kFoot);
    setVideoFrameSize(c.fullScreen);
    mode_create_video = 1;
    num_col_aff = kRingLength - 64;
    playSoundTrack(1);
    ASSERT_EQ(fftTimerStarted.load(), 1) << c.fullScreen;
    td::advance(5);  // the first replayed column: frame 0
    const frametest::FrameFile frame(platform::devicePath(framePath(0)));
    ASSERT_TRUE(frame.ok()) << c.fullScreen;
    EXPECT_EQ(frame.width(), 1022);
    EXPECT_EQ(frame.height(), c.lastRow + 1) << c.fullScreen;
    struct Row {
      int y;
      PgColor_t color;
    } rows[] = {{0, kTop}, {2, kTop}, {c.lastRow - 2, kFoot}, {c.lastRow, kFoot}};
    for (const Row& r : rows)
      for (int x : {0, 500, 1021})
        EXPECT_EQ(frame.at(x, r.y), r.color) << "size " << c.fullScreen << " row " << r.y << " x " << x;
    mode_create_video = 0;
    stopSoundTrack();
    removeVideoProducts();
    PtDestroyWidget(foot);
  }
  PtDestroyWidget(top);
}

}  // namespace
