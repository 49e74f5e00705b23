// tcdmonitor as a user drives it after a recording: the sound-track module
// from the window's button, board playback with sound (its frames in the
// board log), pause and stop, then the WAV and the video export through the
// export dialog to a local folder, read back with soxi and ffprobe; the
// replaying window's screenshot is checked by region.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/export/testing/stream_seconds.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/tests/preset_state.h"
#include "monitor/tests/program_child.h"
#include "platform/gui/testing/screen_png.h"

namespace {

namespace fs = std::filesystem;
using monitor_test::readFile;

class ReplayExportProgram : public monitor_test::ProgramChildTest {
 protected:
  ReplayExportProgram() : ProgramChildTest("tcd-replay-export-") {}

  void writePreset() {
    monitor_test::writeDefaultPreset(root_, 6, "ThreeGates");
    // The export dialog opens on the local folder "/home/export".
    monitor_test::writeLocalExportChoice(root_, 1);
    fs::create_directories(root_ / "home/RestoreExam");
  }
  void start(const std::string& driver) {
    pid_ = monitor_test::startMonitorProgram(root_, {"1", "ThreeGates"}, driver);
    ASSERT_GE(pid_, 0);
  }
  static std::string run(const std::string& command) { return monitor_test::shellOutput(command); }
  // A video and an audio stream, each lasting within 2 % of `seconds` by the
  // packets it holds.
  static void expectStreamsLast(const std::string& mpg, double seconds) {
    EXPECT_EQ(run("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + mpg + "'"), "video\naudio\n");
    const std::map<std::string, double> held = frametest::streamSeconds(mpg);
    for (const char* kind : {"video", "audio"}) {
      ASSERT_EQ(held.count(kind), 1u) << kind;
      EXPECT_NEAR(held.at(kind), seconds, seconds * 0.02) << kind;
    }
  }
};

TEST_F(ReplayExportProgram, RecordingIsReplayedWithSoundAndExportedAsSoundAndVideo) {
  writePreset();
  const fs::path shot = root_ / "replay.png";
  start("wait widget monitoring realized 1 30000\n"
        "wait pulse 200 60000\n"
        "click PtButtonStartMonitoring\n"
        "wait pulse 4000 120000\n"  // some ten seconds recorded: more than one screen
        "click PtButtonStopMonitoring\n"
        "wait widget PtButtonStartMonitoring realized 1 30000\n"
        "click PtButtonWaveRecorder\n"
        "expect PtPaneSoundTrack area 37,637,560,36\n"
        "expect PtButtonPauseSoundTrack blocked 1\n"
        "click PtButtonStartSoundTrack\n"
        "wait widget PtButtonPauseSoundTrack blocked 0 30000\n"
        "wait pulse 40 30000\n"
        "screenshot " + shot.string() + "\n"
        "expect PtButtonStartSoundTrack blocked 1\n"
        "click PtButtonPauseSoundTrack\n"
        "wait widget PtButtonStartSoundTrack blocked 0 30000\n"
        "click PtButtonStartSoundTrack\n"
        "wait widget PtButtonStopSoundTrack blocked 0 30000\n"
        "click PtButtonStopSoundTrack\n"
        "wait widget PtButtonStartSoundTrack blocked 0 30000\n"
        // The sound file.
        "click PtButtonExportVideo\n"
        "wait widget DialogSetUpVideo realized 1 10000\n"
        "click PtToggleButtonGenerateSoundOnly\n"
        "expect PtToggleButtonSpectrumMpeg blocked 1\n"
        "click PtButtonOkGenerateVideo\n"
        "wait widget PtButtonExportOk realized 1 30000\n"
        "set PtTextNameExport text_string replay.sound\n"
        "click PtButtonExportOk\n"
        "wait widget PtButtonExportVideo blocked 0 60000\n"
        // The video with its sound.
        "click PtButtonExportVideo\n"
        "wait widget DialogSetUpVideo realized 1 10000\n"
        "click PtButtonOkGenerateVideo\n"
        "wait widget PtButtonExportOk realized 1 240000\n"
        "set PtTextNameExport text_string replay\n"
        "click PtButtonExportOk\n"
        "wait widget PtButtonExportVideo blocked 0 60000\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 420000), 0) << out();

  // Board playback: buffer size and playback on, then sound frames.
  const std::vector<int> f = monitor_test::boardFrames(root_ / "board.log");
  EXPECT_NE(std::find(f.begin(), f.end(), 26), f.end());
  EXPECT_NE(std::find(f.begin(), f.end(), 24), f.end());
  EXPECT_GT(run("grep -c ' sound ' '" + (root_ / "board.log").string() + "'"), "0\n");
  EXPECT_NE(out().find("starting creation of /tmp/sound_doppler.wav"), std::string::npos);

  const std::string wav = (root_ / "home/export/replay.wav").string();
  ASSERT_TRUE(fs::exists(wav)) << out();
  EXPECT_EQ(run("soxi -c '" + wav + "'"), "2\n");
  EXPECT_EQ(run("soxi -b '" + wav + "'"), "16\n");
  EXPECT_NE(run("soxi -r '" + wav + "'"), "");
  // It lasts as long as the columns it covers (the screen shown, 5 ms each).
  const std::string o = out(), key = "num_col_init = ";
  const size_t at = o.find(key);
  ASSERT_NE(at, std::string::npos) << o;
  int first = 0, end = 0;
  ASSERT_EQ(std::sscanf(o.c_str() + at, "num_col_init = %d, num_col_end = %d", &first, &end), 2);
  EXPECT_NEAR(std::atof(run("soxi -D '" + wav + "'").c_str()), (end - first) * 0.005, 0.05);

  const std::string mpg = (root_ / "home/export/replay.mpg").string();
  ASSERT_TRUE(fs::exists(mpg)) << out();
  EXPECT_EQ(run("ffprobe -v error -show_entries format=format_name -of csv=p=0 '" + mpg + "'"), "mpeg\n");
  EXPECT_EQ(run("ffprobe -v error -show_entries stream=codec_type,avg_frame_rate -of csv=p=0 '" + mpg + "'"),
            "video,25/1\naudio,0/0\n");
  // Its picture and its sound each last as long as the columns replayed
  // for it (the sound file made for the video names them last).
  const size_t videoAt = o.rfind(key);
  ASSERT_EQ(std::sscanf(o.c_str() + videoAt, "num_col_init = %d, num_col_end = %d", &first, &end), 2);
  expectStreamsLast(mpg, (end - first) * 0.005);
  // The frames are gone once encoded.
  EXPECT_FALSE(fs::exists(root_ / "tmp/file0000"));

  // The replaying window: the module shown at its place, the sweep started
  // at the left of the first gate's pane with the rest of it still dark.
  guitest::Screen s(shot.string());
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.at(37 + 60, 637 + 32), 0xD8DCE0u);
  auto brightShare = [&](int x0, int x1) {
    int bright = 0, all = 0;
    for (int y = 30; y < 110; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const uint32_t p = s.at(x, y);
        if ((p & 0xFF) > 150 || ((p >> 8) & 0xFF) > 150 || (p >> 16) > 150) ++bright;
      }
    return double(bright) / all;
  };
  EXPECT_GT(brightShare(36, 46), 0.05) << "no replayed column at the sweep's start";
  EXPECT_LT(brightShare(36 + 290, 36 + 330), 0.02) << "the pane's right part was not cleared for the replay";
}

// Sound buffers the board received during each board playback (between its
// playback-on and playback-off frames), in order.
std::vector<int> soundPerPlayback(const fs::path& log) {
  constexpr unsigned kPlaybackMode = 24;
  std::vector<int> playbacks;
  bool playing = false;
  std::istringstream in(readFile(log));
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string source, pid, time, kind;
    unsigned target = 0, code = 0, arg = 0;
    f >> source >> pid >> time >> kind >> std::hex >> target >> code >> arg;
    if (kind == "frame" && code == kPlaybackMode) {
      playing = arg == 1;
      if (playing) playbacks.push_back(0);
    } else if (kind == "sound" && playing) {
      ++playbacks.back();
    }
  }
  return playbacks;
}

// A recording shorter than the ring, replayed from its start over more
// than a screen, paused and started again: the second start plays the
// recorded sound as the first did.
TEST_F(ReplayExportProgram, ShortRecordingPlaysWithSoundAgainAfterAPause) {
  writePreset();
  start("wait widget monitoring realized 1 30000\n"
        "wait pulse 200 60000\n"
        "click PtButtonStartMonitoring\n"
        "wait pulse 1600 120000\n"
        "click PtButtonStopMonitoring\n"
        "wait widget PtButtonStartMonitoring realized 1 30000\n"
        "key Home ctrl\n"
        "click PtButtonWaveRecorder\n"
        "click PtButtonStartSoundTrack\n"
        "wait widget PtButtonPauseSoundTrack blocked 0 30000\n"
        "wait pulse 500 30000\n"
        "click PtButtonPauseSoundTrack\n"
        "wait widget PtButtonStartSoundTrack blocked 0 30000\n"
        "click PtButtonStartSoundTrack\n"
        "wait widget PtButtonPauseSoundTrack blocked 0 30000\n"
        "wait pulse 100 30000\n"
        "click PtButtonPauseSoundTrack\n"
        "wait widget PtButtonStartSoundTrack blocked 0 30000\n"
        "quit 0\n");
  ASSERT_EQ(monitor_test::waitChildExit(pid_, 240000), 0) << out();
  const std::vector<int> sound = soundPerPlayback(root_ / "board.log");
  ASSERT_EQ(sound.size(), 2u) << out();
  EXPECT_GE(sound[0], 100);
  EXPECT_GE(sound[1], 20);
}

}  // namespace
