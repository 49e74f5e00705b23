// The sound-track replay of the real tcddiag program on the simulated board:
// a frozen vessel played back with its sound (playback mode and sound frames
// in the board log), paused, resumed and stopped by the board at the end of
// its buffer, the pane's buttons read back through the test driver. This
// program keeps the pane below its window (no key or menu item shows it), so
// its Start and Pause are run by the driver's call.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "diag/tests/doppler_window_fixture.h"

namespace {

using namespace doppler_window;
using namespace std::chrono_literals;
using tcddiag_process::parseLog;

constexpr uint32_t kCmdPlayback = 24;

class SoundTrackProgram : public DopplerWindowProgram {
 protected:
  // Frames of the playback command with that argument, and sound frames.
  static int playbackFrames(Program& p, uint32_t on) {
    int n = 0;
    for (const auto& l : parseLog(p.boardLog()))
      n += l.source == "board" && l.kind == "frame" && l.fields.size() >= 3 && l.fields[1] == kCmdPlayback &&
           l.fields[2] == on;
    return n;
  }
  static int soundFrames(Program& p) {
    int n = 0;
    for (const auto& l : parseLog(p.boardLog())) n += l.source == "board" && l.kind == "sound";
    return n;
  }
  // Waits (bounded) until f() reaches at least n.
  template <class F>
  static bool waitFor(F f, int n) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (f() < n && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    return f() >= n;
  }
  static std::string blocked(Program& p, const char* widget) {
    return p.driver(std::string("get ") + widget + " blocked");
  }
};

TEST_F(SoundTrackProgram, FrozenVesselReplaysWithSoundPausesResumesAndStopsAtTheEnd) {
  Program p(root_, {"1", "Carotid"});
  ASSERT_GT(p.pid(), 0);
  ASSERT_EQ(p.driver("wait widget doppler realized 1 30000"), "ok") << p.output();
  waitColumns(p, 900);
  ASSERT_EQ(p.driver("wait pulse 900 30000").rfind("ok", 0), 0u) << p.output();
  EXPECT_EQ(p.driver("key space"), "ok");
  EXPECT_EQ(blocked(p, "PtButtonStartSoundTrack"), "ok 0");
  EXPECT_EQ(blocked(p, "PtButtonPauseSoundTrack"), "ok 1");

  const int on = playbackFrames(p, 1), off = playbackFrames(p, 0);

  // Start: the board plays the stored sound back, column by column.
  EXPECT_EQ(p.driver("click PtButtonStartSoundTrack"), "ok");
  EXPECT_EQ(blocked(p, "PtButtonStartSoundTrack"), "ok 1");
  EXPECT_EQ(blocked(p, "PtButtonPauseSoundTrack"), "ok 0");
  EXPECT_EQ(blocked(p, "PtButtonStopSoundTrack"), "ok 0");
  EXPECT_EQ(blocked(p, "PtButtonQuit"), "ok 1");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Stop playback");
  EXPECT_GE(playbackFrames(p, 1), on + 1) << p.output();
  ASSERT_TRUE(waitFor([&] { return soundFrames(p); }, 100)) << p.output();

  // Pause: playback off, the buttons as when stopped.
  EXPECT_EQ(p.driver("click PtButtonPauseSoundTrack"), "ok");
  EXPECT_GE(playbackFrames(p, 0), off + 1);
  EXPECT_EQ(blocked(p, "PtButtonStartSoundTrack"), "ok 0");
  EXPECT_EQ(blocked(p, "PtButtonPauseSoundTrack"), "ok 1");
  EXPECT_EQ(blocked(p, "PtButtonQuit"), "ok 0");
  const int paused = soundFrames(p);

  // Resume, then the board's end of playback stops the replay.
  EXPECT_EQ(p.driver("click PtButtonStartSoundTrack"), "ok");
  EXPECT_GE(playbackFrames(p, 1), on + 2);
  EXPECT_EQ(p.driver("wait widget PtButtonStartSoundTrack blocked 0 60000"), "ok") << p.output();
  EXPECT_GT(soundFrames(p), paused + 100);
  EXPECT_GE(playbackFrames(p, 0), off + 2);
  EXPECT_EQ(blocked(p, "PtButtonPauseSoundTrack"), "ok 1");
  EXPECT_EQ(p.driver("get PtButtonFreezeSaveDopp text_string"), "ok Save & Next");
  end(p);
  const std::string out = p.output();
  EXPECT_NE(out.find("length_sound track = "), std::string::npos) << out;
  EXPECT_NE(out.find("End of buffer --> stop PLAYBACK!"), std::string::npos) << out;
  EXPECT_NE(out.find("stop playback"), std::string::npos) << out;
}

}  // namespace
