// Sound-track replay of a stopped recording: the refusals of the start, the
// timer replay on the test clock (states, buttons, pause with its step back,
// one frame per 8 ticks in video mode), the module's place, and board
// playback on the simulated board with its fall-back to the timer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/export/video_frames.h"
#include "devlib/board_channel.h"
#include "monitor/state/draw_state.h"
#include "monitor/export/video_capture.h"
#include "monitor/input/input_proc.h"
#include "monitor/processing/monitor_processing.h"
#include "common/processing/live_indices.h"
#include "monitor/replay/replay_fixture.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/live_board.h"
#include "platform/devroot.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/kernel/channel.h"

namespace {

using namespace replay_test;

TEST(ReplayRules, RefusalsInTheirOrder) {
  struct Case {
    ReplayConditions c;
    ReplayRefusal want;
  } cases[] = {
      {{true, true, false, 900, 100, true}, ReplayRefusal::ReadOnly},
      {{false, true, false, 900, 100, true}, ReplayRefusal::Live},
      {{false, false, false, 900, 100, true}, ReplayRefusal::NothingRecorded},
      {{false, false, true, 900, 100, true}, ReplayRefusal::ShorterThanScreen},
      {{false, false, true, 900, 900, true}, ReplayRefusal::AlreadyReplaying},
      {{false, false, true, 900, 900, false}, ReplayRefusal::None},
  };
  for (const Case& c : cases) EXPECT_EQ(replayRefusal(c.c), c.want);
}

TEST_F(Replay, RefusedStartsChangeNothing) {
  struct Case {
    const char* why;
    void (*set)();
  } cases[] = {
      {"read-only", [] { modeReadOnly = 1; }},
      {"live", [] { fftStarted = 1; }},
      {"nothing recorded", [] { flag_monitoring = 0; }},
      {"shorter than one screen", [] { nb_col_env = kScreen - 1; }},
  };
  for (const Case& c : cases) {
    const int before = num_colonne;
    const long env = nb_col_env;
    c.set();
    playSoundTrack(1);
    EXPECT_EQ(fftTimerStarted.load(), 0) << c.why;
    EXPECT_EQ(timerCineloop, nullptr) << c.why;
    EXPECT_EQ(num_colonne, before) << c.why;
    modeReadOnly = 0;
    fftStarted = 0;
    flag_monitoring = 1;
    nb_col_env = env;
  }
  // Twice: the second start changes nothing.
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  RtTimer_t* first = timerCineloop;
  td::advance(50);
  const int col = num_colonne;
  playSoundTrack(1);
  EXPECT_EQ(timerCineloop, first);
  EXPECT_EQ(num_colonne, col);
}

TEST_F(Replay, TimerStepsOneColumnPerTickAndPauseStepsBackOneScreen) {
  EXPECT_EQ(fftTimerStarted.load(), 0);
  EXPECT_TRUE(usable("PtButtonStartSoundTrack"));
  const int start = num_col_aff;
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  ASSERT_NE(timerCineloop, nullptr);
  EXPECT_EQ(num_colonne, start);
  EXPECT_FALSE(usable("PtButtonStartSoundTrack"));
  EXPECT_FALSE(usable("PtButtonExportVideo"));
  EXPECT_FALSE(usable("PtButtonExitMonitoring"));
  EXPECT_TRUE(usable("PtButtonPauseSoundTrack"));
  EXPECT_TRUE(usable("PtButtonStopSoundTrack"));
  const uint64_t ticks = td::ticks();
  td::advance(5 * (kScreen + 100));
  EXPECT_EQ(td::ticks() - ticks, uint64_t(kScreen + 100));
  EXPECT_EQ(num_colonne, start + kScreen + 100);
  // The sweep draws the replayed columns.
  EXPECT_EQ(num_col_aff_acq, start + kScreen + 99);

  on_pauseSoundTrack(nullptr, nullptr, nullptr);
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(num_col_aff, start + 100);  // the last replayed screen stays in view
  EXPECT_TRUE(usable("PtButtonStartSoundTrack"));
  EXPECT_TRUE(usable("PtButtonExitMonitoring"));
  EXPECT_FALSE(usable("PtButtonPauseSoundTrack"));
  td::advance(50);
  EXPECT_EQ(num_colonne, start + kScreen + 100);  // no tick after the pause

  // Started again: from the first column on screen.
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), 1);
  EXPECT_EQ(num_colonne, start + 100);
}

TEST_F(Replay, PauseRightAtTheStartLeavesTheScreenWhereItWas) {
  const int start = num_col_aff;
  const long time = val_time_current;
  playSoundTrack(1);
  td::advance(5 * 10);
  stopSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(num_col_aff, start);
  EXPECT_EQ(val_time_current, time);
}

TEST_F(Replay, TheReplayEndsAtTheRingsEnd) {
  num_col_aff = kRingLength - 30;
  playSoundTrack(1);
  td::advance(5 * 40);
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(num_colonne, kRingLength);
}

TEST_F(Replay, ModuleShowsAndHidesAndAReplayLocksIt) {
  showModuleSoundTrack(0);
  EXPECT_EQ(moduleY(), kModuleSoundTrackHiddenY);
  on_showModuleSoundTrack(nullptr, nullptr, nullptr);
  EXPECT_EQ(moduleY(), kModuleSoundTrackShownY);
  EXPECT_EQ(mode_sound_track, 1);
  setModuleSoundTrackON();  // already shown
  EXPECT_EQ(moduleY(), kModuleSoundTrackShownY);
  playSoundTrack(1);
  on_showModuleSoundTrack(nullptr, nullptr, nullptr);  // nothing during a replay
  setModuleSoundTrackOFF();
  EXPECT_EQ(moduleY(), kModuleSoundTrackShownY);
  // The key handler's hide pauses the replay first.
  showModuleSoundTrack(0);
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(moduleY(), kModuleSoundTrackHiddenY);
  setModuleSoundTrackON();
  EXPECT_EQ(moduleY(), kModuleSoundTrackShownY);
  fftStarted = 1;  // live: the button does nothing
  on_showModuleSoundTrack(nullptr, nullptr, nullptr);
  EXPECT_EQ(moduleY(), kModuleSoundTrackShownY);
  fftStarted = 0;
  setModuleSoundTrackOFF();
  EXPECT_EQ(moduleY(), kModuleSoundTrackHiddenY);
}

TEST_F(Replay, VideoModeWritesOneFramePerEightTicks) {
  setVideoFrameSize(0);
  mode_create_video = 1;
  num_col_aff = kRingLength - 64;
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  EXPECT_FALSE(usable("PtButtonPauseSoundTrack"));  // no pause while a video is made
  auto frames = [] {
    int n = 0;
    while (std::filesystem::exists(platform::devicePath(framePath(n)))) ++n;
    return n;
  };
  td::advance(5 * 1);
  EXPECT_EQ(frames(), 1);
  td::advance(5 * 8);
  EXPECT_EQ(frames(), 2);
  td::advance(5 * 54);  // 63 columns: frames of columns 0, 8, .., 56
  EXPECT_EQ(frames(), 8);
  const std::string head = [] {
    std::ifstream in(platform::devicePath(framePath(0)), std::ios::binary);
    std::string h;
    std::getline(in, h);
    std::string size;
    std::getline(in, size);
    return h + " " + size;
  }();
  EXPECT_EQ(head, "P6 1022 433");
  mode_create_video = 0;
  stopSoundTrack();
  removeVideoProducts();
}

// A video capture replays the recording and recomputes its indices column
// by column; once it stops, the beat analysis and the index panes are what
// they were before it (a capture ended inside a beat showed impossible values).
TEST_F(Replay, AVideoCaptureLeavesTheIndicesAsTheyWereShown) {
  setVideoFrameSize(0);
  num_col_aff = kRingLength - 64;
  struct Shown {
    uint16_t counter, counterN;
    float value;
  } before[4], after[4];
  for (int g = 0; g < 4; ++g) {
    gateProcessing[g].result.counter = uint16_t(11 + g);
    gateProcessing[g].resultN.counter = uint16_t(21 + g);
    getTabIndice(gateProcessing[g].indices, 0).value = 61.5f + float(g);
    before[g] = {gateProcessing[g].result.counter, gateProcessing[g].resultN.counter,
                 getTabIndice(gateProcessing[g].indices, 0).value};
  }
  mode_create_video = 1;
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  td::advance(5 * 40);
  mode_create_video = 0;
  stopSoundTrack();
  for (int g = 0; g < 4; ++g) {
    after[g] = {gateProcessing[g].result.counter, gateProcessing[g].resultN.counter,
                getTabIndice(gateProcessing[g].indices, 0).value};
    EXPECT_EQ(after[g].counter, before[g].counter) << g;
    EXPECT_EQ(after[g].counterN, before[g].counterN) << g;
    EXPECT_EQ(after[g].value, before[g].value) << g;
  }
  removeVideoProducts();
}

// What the replay of a video tells the follower it holds: a frame that cannot
// be written, and the end, run from the loop after the last tick.
int videoFailures = 0;
int videoEnds = 0;

TEST_F(Replay, AVideoReplayTellsItsFollowerOfAFailedFrameAndOfItsEnd) {
  struct Restore {
    ~Restore() { registerVideoReplayFollower(); }
  } restore;
  videoFailures = videoEnds = 0;
  setVideoReplayFollower({[] {
                            ++videoFailures;
                            mode_create_video = 0;
                            stopSoundTrack();
                          },
                          [] { ++videoEnds; }});
  setVideoFrameSize(0);
  struct Case {
    bool frameFails;
    int failures, ends;
  } cases[] = {{false, 0, 1}, {true, 1, 0}};
  for (const Case& c : cases) {
    videoFailures = videoEnds = 0;
    mode_create_video = 1;
    num_col_aff = kRingLength - 30;
    // A folder where frame 2 should go: its write fails as on a full disk.
    if (c.frameFails) std::filesystem::create_directories(platform::devicePath(framePath(2)));
    playSoundTrack(1);
    ASSERT_EQ(fftTimerStarted.load(), 1);
    td::advance(5 * 40);
    EXPECT_EQ(fftTimerStarted.load(), 2) << c.frameFails;
    PtBkgdHandlerProcess();
    EXPECT_EQ(videoFailures, c.failures) << c.frameFails;
    EXPECT_EQ(videoEnds, c.ends) << c.frameFails;
    mode_create_video = 0;
    removeVideoProducts();
    std::filesystem::remove_all(platform::devicePath(framePath(2)));
  }
}

// A loaded machine runs the loop late: the real clock's timer then drops the
// ticks it missed, and the replay runs slower than the recording. The frames
// still follow the replayed columns, one for every 8, so that the video
// lasts as long as its sound whatever the machine's speed.
TEST_F(Replay, AVideoReplayOnALateLoopTakesAFrameForEveryEightColumns) {
  struct Restore {
    ~Restore() {
      td::useVirtualClock(true);
      registerVideoReplayFollower();
    }
  } restore;
  int ends = 0;
  static int* endsSeen = nullptr;
  endsSeen = &ends;
  setVideoReplayFollower({[] {
                            mode_create_video = 0;
                            stopSoundTrack();
                          },
                          [] { ++*endsSeen; }});
  setVideoFrameSize(0);
  constexpr int kColumns = 16;
  num_col_aff = kRingLength - kColumns;
  mode_create_video = 1;
  td::useVirtualClock(false);
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  // The loop held for longer than the timer makes up: each pass runs a tick
  // or two of the many that fell due, until the replay's end.
  for (int pass = 0; pass < 2000 && fftTimerStarted.load() == 1; ++pass) {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    PtBkgdHandlerProcess();
  }
  PtBkgdHandlerProcess();  // the end, told after the last tick
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(num_col_ppm, kColumns);
  int frames = 0;
  while (std::filesystem::exists(platform::devicePath(framePath(frames)))) ++frames;
  EXPECT_EQ(frames, kColumns / 8);
  mode_create_video = 0;
  removeVideoProducts();
}

// Board playback: the set-up frames, the thread replaying the columns with
// their sound, and the timer when the first column holds no sound.
class BoardReplay : public Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    board_ = std::make_unique<monitor_test::LiveBoard>(root_);
    ASSERT_TRUE(board_->attached());
    // The thread's first wake: past its ring reset, which would otherwise
    // overwrite the replay's start column.
    Pulse p;
    ASSERT_TRUE(platform::channelReceive(chid, p, 10000));
  }
  void TearDown() override {
    if (fftTimerStarted == 1) stopSoundTrack();
    board_.reset();
    Replay::TearDown();
  }
  std::unique_ptr<monitor_test::LiveBoard> board_;
};

TEST_F(BoardReplay, PlaybackSetsTheBoardUpAndTheThreadReplaysTheColumnsWithSound) {
  const size_t mark = board_->mark();
  const int start = num_col_aff;
  playSoundTrack(0);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  EXPECT_EQ(timerCineloop, nullptr);
  const std::vector<uint32_t> setUp = board_->commandsFrom(mark);
  EXPECT_EQ(setUp, (std::vector<uint32_t>{CMD_RESOLUTION, CMD_SOUND_BUFFER_SIZE, CMD_SOUND_PLAYBACK, CMD_SOUND,
                                          CMD_VOLUME}));
  // The thread replays from the first column on screen, one pulse a column.
  std::vector<int> columns;
  Pulse p;
  while (columns.size() < 20 && platform::channelReceive(chid, p, 10000))
    if (p.value >= 0) {
      columns.push_back(p.value);
      inputPulse(p.value);
    }
  ASSERT_EQ(columns.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(columns[size_t(i)], start + i);
  EXPECT_EQ(num_col_aff_acq, start + 19);
  EXPECT_GE(board_->soundFrames(), 20u);

  const size_t before = board_->mark();
  stopSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(board_->commandsFrom(before), (std::vector<uint32_t>{CMD_SOUND, CMD_VOLUME, CMD_SOUND_PLAYBACK}));
}

// The board's sound at 500 kHz / 128 comes as 19 and 20 pairs a column in
// turn: the playback runs on as it was set up; a new resolution (with its
// own counts) sets the board's playback up once more.
TEST_F(BoardReplay, TheBoardsFractionOfAPairIsNoChangeOfRate) {
  constexpr int kColumns = 40, kNewResolutionAt = 30;
  const int start = num_col_aff;
  const uint16_t resolution = bufferOrder[start]->w(colw::kResolution);
  // The thread replays on its own pace, past the columns the test reads on a
  // loaded machine: the ring's end keeps the later rate, so that no further
  // change is made, and the frames are counted from before the set-up.
  for (int i = 0; start + i < kRingLength; ++i) {
    const bool later = i >= kNewResolutionAt;
    bufferOrder[start + i]->w(colw::kResolution) = uint16_t(later ? resolution + 1 : resolution);
    for (int u = 0; u < 2; ++u) bufferOrderSoundTrack[u * kRingLength + start + i]->count = (later ? 39 : 19) + i % 2;
  }
  const size_t mark = board_->mark();
  playSoundTrack(0);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  int replayed = 0;
  Pulse p;
  while (replayed < kColumns && platform::channelReceive(chid, p, 10000))
    if (p.value >= 0) {
      ++replayed;
      inputPulse(p.value);
    }
  ASSERT_EQ(replayed, kColumns);
  const std::vector<uint32_t> frames = board_->commandsFrom(mark);
  // Once at the set-up, once at the new resolution.
  EXPECT_EQ(std::count(frames.begin(), frames.end(), uint32_t(CMD_SOUND_BUFFER_SIZE)), 2);
  EXPECT_EQ(std::count(frames.begin(), frames.end(), uint32_t(CMD_RESOLUTION)), 2);
}

TEST_F(BoardReplay, WithoutASoundTrackTheTimerReplaysSilently) {
  for (int u = 0; u < 2; ++u) bufferOrderSoundTrack[u * kRingLength + num_col_aff]->count = 0;
  const size_t mark = board_->mark();
  playSoundTrack(0);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  EXPECT_NE(timerCineloop, nullptr);
  EXPECT_EQ(board_->commandsFrom(mark), (std::vector<uint32_t>{CMD_RESOLUTION}));
  const int start = num_colonne;
  td::advance(5 * 10);
  EXPECT_EQ(num_colonne, start + 10);
  EXPECT_EQ(board_->soundFrames(), 0u);
}

}  // namespace
