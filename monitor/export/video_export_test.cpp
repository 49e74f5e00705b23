// Video and sound export with the real encoding tools: a short video (the
// replay starts 64 columns before the ring's end: 8 frames) encoded and
// muxed with its sound, the sound-only export, the Cancel path, a failing
// encoder and a failing mplex, and no product of an earlier run left over.
#include "monitor/export/video_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "common/export/export_dialog.h"
#include "common/export/video_setup_dialog.h"
#include "monitor/export/export_binding.h"
#include "monitor/export/video_capture.h"
#include "monitor/replay/replay_fixture.h"
#include "monitor/tests/program_child.h"

namespace {

using namespace replay_test;

class VideoExport : public Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    static const bool registered = [] {
      registerExportCallbacks();
      registerVideoCallbacks();
      ApLoadResources(TCD_SOURCE_DIR "/resources/common/dialog_export.json");
      return true;
    }();
    (void)registered;
    registerVideoReplayFollower();
    for (int u = 0; u < 2; ++u)
      for (int p = 0; p < kRingLength; ++p) {
        ColonneSoundTrack& s = *bufferOrderSoundTrack[u * kRingLength + p];
        for (int i = 0; i < 40; ++i) {
          const double t = (p * 40 + i) * 0.3;
          s.samples[2 * i] = uint16_t(int16_t(6000 * std::sin(t)));
          s.samples[2 * i + 1] = uint16_t(int16_t(6000 * std::cos(t)));
        }
      }
    pCurrentDopp[0]->resolution = 5;
    std::filesystem::create_directories(platform::devicePath("/home/export"));
    std::filesystem::create_directories(platform::devicePath("/usr/bin"));
    std::filesystem::create_directories(platform::devicePath("/home/config"));
    std::ofstream(platform::devicePath("/home/config/fileDialog.cfg"))
        << "[FileDialog]\nrootdir = /home/export\ntypeConnection = 1\nfilter = *\ntypeExport = 1\n";
    mode_size_video = 0;
  }
  void TearDown() override {
    for (const char* d : {"dialog_export", "dialog_waitMPEG", "DialogSetUpVideo"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    cancelMPEG = 0;
    Replay::TearDown();
  }
  static bool exists(const std::string& p) { return std::filesystem::exists(platform::devicePath(p)); }
  // A stand-in of a tool in the device root, found before the host's.
  static void fakeTool(const char* name, const std::string& script) {
    const std::string path = platform::devicePath(std::string("/usr/bin/") + name);
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    chmod(path.c_str(), 0755);
  }
  static std::string run(const std::string& command) { return monitor_test::shellOutput(command); }
  // Streams of a video as ffprobe reads them: "codec_type,rate" lines.
  static std::string streams(const std::string& file) {
    return run("ffprobe -v error -show_entries stream=codec_type,avg_frame_rate -of csv=p=0 '" + file + "'");
  }
  // OK of the set-up dialog for a video of the last 64 columns, then the
  // replay on the test clock up to its end and the encoding that follows.
  void makeShortVideo() {
    num_col_aff = kRingLength - 64;
    on_exportVideo(nullptr, nullptr, nullptr);
    ASSERT_NE(ApWidget("DialogSetUpVideo"), nullptr);
    EXPECT_TRUE(usable("PtToggleButtonSpectrumMpeg"));
    on_launchVideoCreation(nullptr, nullptr, nullptr);
    EXPECT_EQ(ApWidget("DialogSetUpVideo"), nullptr);
    ASSERT_EQ(fftTimerStarted.load(), 1);
    td::advance(5 * 65);
    EXPECT_EQ(fftTimerStarted.load(), 2);
    PtBkgdHandlerProcess();  // the encoding, after the replay's last tick
  }
  // The export dialog opened for kind 4.
  static bool exportDialogForVideo() {
    PtWidget_t* toggle = ApWidget(exportKindToggle(4));
    return ApWidget("dialog_export") && toggle && (PtGetLong(toggle, Pt_ARG_FLAGS) & Pt_SET);
  }
};

TEST_F(VideoExport, ShortVideoIsEncodedWithItsSoundAndExported) {
  // Products of an earlier run are never taken up.
  std::ofstream(platform::devicePath(kVideoFile)) << "stale";
  makeShortVideo();
  EXPECT_EQ(mode_create_video.load(), 0);
  ASSERT_TRUE(exportDialogForVideo());
  EXPECT_FALSE(exists(framePath(0)));  // the encoder's success removed the frames
  const std::string video = platform::devicePath(kVideoFile);
  EXPECT_EQ(run("ffprobe -v error -show_entries format=format_name -of csv=p=0 '" + video + "'"), "mpeg\n");
  EXPECT_EQ(streams(video), "video,25/1\naudio,0/0\n");
  EXPECT_EQ(run("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -select_streams v -of csv=p=0 '" +
                video + "'"),
            "8\n");  // the frames taken: the padding's copies would outlast the sound

  ASSERT_EQ(exportDataVideo("/home/export/exam.v1.txt"), 0);
  EXPECT_EQ(streams(platform::devicePath("/home/export/exam.mpg")), "video,25/1\naudio,0/0\n");
}

TEST_F(VideoExport, SoundOnlyGoesToTheExportDialogAndItsWriter) {
  std::ofstream(platform::devicePath(kSoundFile)) << "stale";
  num_col_aff = kRingLength - 2000;
  on_exportVideo(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("DialogSetUpVideo"), nullptr);
  PtSetResource(ApWidget("PtToggleButtonGenerateSoundOnly"), Pt_ARG_FLAGS, long(Pt_SET), long(Pt_SET));
  PtSetResource(ApWidget("PtToggleButtonGenerateVideo"), Pt_ARG_FLAGS, 0L, long(Pt_SET));
  on_selectDataWaveExport(nullptr, nullptr, nullptr);
  EXPECT_FALSE(usable("PtToggleButtonSpectrumMpeg"));
  on_launchVideoCreation(nullptr, nullptr, nullptr);
  EXPECT_EQ(fftTimerStarted.load(), 0);
  PtWidget_t* toggle = ApWidget(exportKindToggle(6));
  ASSERT_NE(ApWidget("dialog_export"), nullptr);
  EXPECT_TRUE(toggle && (PtGetLong(toggle, Pt_ARG_FLAGS) & Pt_SET));
  ASSERT_EQ(exportDataSound("/home/export/sound.wav"), 0);
  const std::string wav = platform::devicePath("/home/export/sound.wav");
  EXPECT_EQ(run("soxi -r '" + wav + "'"), std::to_string(int(256 * 25.04f)) + "\n");
  EXPECT_EQ(run("soxi -s '" + wav + "'"), std::to_string(2000 * 40) + "\n");
}

TEST_F(VideoExport, ShorterThanOneScreenOpensNoDialog) {
  nb_col_env = kScreen - 1;
  on_exportVideo(nullptr, nullptr, nullptr);
  EXPECT_EQ(ApWidget("DialogSetUpVideo"), nullptr);
}

TEST_F(VideoExport, CancelDuringEncodingStopsTheEncoderAndExportsNothing) {
  const std::string started = platform::devicePath("/tmp/encoder_started");
  const std::string ended = platform::devicePath("/tmp/encoder_ended");
  fakeTool("mpeg_encode", "trap 'echo term > " + ended + "; exit 143' TERM\necho $$ > " + started +
                              "\nwhile true; do sleep 0.05; done");
  std::thread canceller([&] {
    for (int i = 0; i < 6000 && !std::filesystem::exists(started); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    td::click("PtButtonVideoSoundTrackCancel");
  });
  makeShortVideo();
  canceller.join();
  EXPECT_TRUE(std::filesystem::exists(ended));  // SIGTERM reached the encoder
  EXPECT_FALSE(ApWidget("dialog_export"));
  EXPECT_FALSE(ApWidget("dialog_waitMPEG"));
  EXPECT_EQ(mode_create_video.load(), 0);
  EXPECT_EQ(cancelMPEG, 0);
  for (const char* p : {kVideoFile, kVideoSilentFile, kSoundMp2File, kSoundFile}) EXPECT_FALSE(exists(p)) << p;
  EXPECT_FALSE(exists(framePath(0)));
}

TEST_F(VideoExport, AFailingEncoderLeavesNoProductAndNoDialog) {
  fakeTool("mpeg_encode", "exit 3");
  std::ofstream(platform::devicePath(kVideoSilentFile)) << "an older video";
  makeShortVideo();
  EXPECT_FALSE(ApWidget("dialog_export"));
  for (const char* p : {kVideoFile, kVideoSilentFile, kSoundMp2File, kSoundFile}) EXPECT_FALSE(exists(p)) << p;
  EXPECT_FALSE(exists(framePath(0)));
  EXPECT_EQ(exportDataVideo("/home/export/x.mpg"), -1);
}

// The sound that cannot be muxed: the soundless video is exported, and an
// alert says so naming the file written. A stream mplex leaves that is no
// whole program stream with both streams counts as no muxed video.
TEST_F(VideoExport, AFailingMplexExportsTheSoundlessVideoAndSaysSo) {
  const struct {
    const char* name;
    std::string mplex;
  } cases[] = {{"nothing written", "exit 1"},
               {"the video alone", "out=$2; cp \"$4\" \"$out\"; exit 1"},
               {"a stream cut short", "/usr/bin/mplex \"$@\" >/dev/null 2>&1; head -c $(($(stat -c %s \"$2\") / 2)) \"$2\" > \"$2.cut\"; mv \"$2.cut\" \"$2\"; exit 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakeTool("mplex", c.mplex);
    makeShortVideo();
    ASSERT_TRUE(exportDialogForVideo());
    EXPECT_FALSE(exists(kVideoFile));
    td::answer("1");
    const uint64_t dialogs = td::dialogs();
    testing::internal::CaptureStdout();
    ASSERT_EQ(exportDataVideo("/home/export/silent.mpg"), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(td::dialogs() - dialogs, 1u);
    EXPECT_NE(out.find("video /home/export/silent.mpg written without its sound"), std::string::npos) << out;
    EXPECT_EQ(streams(platform::devicePath("/home/export/silent.mpg")), "video,25/1\n");
    PtDestroyWidget(ApWidget("dialog_export"));
    removeVideoProducts();
  }
}

// mplex also ends with 1 after a warning ("Frame data under-runs") while
// the stream it wrote is whole: that video with its sound is exported, and
// no alert shows.
TEST_F(VideoExport, AMuxedVideoThatMplexEndsWithStatusOneIsKeptWithItsSound) {
  fakeTool("mplex", "/usr/bin/mplex \"$@\"\necho '**ERROR: [mplex] Frame data under-runs' >&2\nexit 1");
  makeShortVideo();
  ASSERT_TRUE(exportDialogForVideo());
  ASSERT_TRUE(exists(kVideoFile));
  EXPECT_EQ(streams(platform::devicePath(kVideoFile)), "video,25/1\naudio,0/0\n");
  const uint64_t dialogs = td::dialogs();
  ASSERT_EQ(exportDataVideo("/home/export/muxed.mpg"), 0);
  EXPECT_EQ(td::dialogs(), dialogs);
  EXPECT_EQ(streams(platform::devicePath("/home/export/muxed.mpg")), "video,25/1\naudio,0/0\n");
}

TEST_F(VideoExport, AFrameThatCannotBeWrittenEndsTheVideoNotTheProgram) {
  // A folder where frame 2 should go: its write fails as on a full disk.
  num_col_aff = kRingLength - 64;
  on_exportVideo(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("DialogSetUpVideo"), nullptr);
  on_launchVideoCreation(nullptr, nullptr, nullptr);
  ASSERT_EQ(fftTimerStarted.load(), 1);
  std::filesystem::create_directories(platform::devicePath(framePath(2)));
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  td::advance(5 * 20);
  EXPECT_EQ(td::dialogs() - dialogs, 1u);  // the error alert
  EXPECT_EQ(fftTimerStarted.load(), 2);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(mode_create_video.load(), 0);
  EXPECT_FALSE(exists(framePath(0)));
  EXPECT_FALSE(exists(kSoundFile));
  PtBkgdHandlerProcess();
  EXPECT_FALSE(ApWidget("dialog_export"));
  EXPECT_TRUE(usable("PtButtonStartSoundTrack"));
}

}  // namespace
