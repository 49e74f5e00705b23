// The frames a video capture takes are the monitoring window's rows from its
// top, as the page and the snapshot take them: the first row's titles open
// each frame, for either frame size (the frames once started 20 rows down,
// for a title bar this platform's window does not have).
#include "monitor/export/video_capture.h"

#include <gtest/gtest.h>

#include "common/display/testing/window_band.h"
#include "common/export/video_frames.h"
#include "monitor/replay/replay_fixture.h"

namespace {

using namespace replay_test;

TEST_F(Replay, AVideoFrameHoldsTheWindowFromItsTopRow) {
  struct Case {
    int fullScreen;
    short lastRow;  // of the window, the frame's last
  } cases[] = {{0, 432}, {1, 708}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullScreen);
    const frametest::WindowBands bands(window_, c.lastRow);
    setVideoFrameSize(c.fullScreen);
    mode_create_video = 1;
    num_col_aff = kRingLength - 64;
    playSoundTrack(1);
    ASSERT_EQ(fftTimerStarted.load(), 1);
    td::advance(5);  // the first replayed column: frame 0
    bands.expectFrame(platform::devicePath(framePath(0)));
    mode_create_video = 0;
    stopSoundTrack();
    removeVideoProducts();
  }
}

}  // namespace
