// The video and sound export of the Doppler window: when the set-up dialog
// opens and what it blocks, a sound file that fails, a replay captured and
// encoded into an MPEG file that ffprobe reads (offered with the Video kind),
// the frame count of a 12000-column vessel, a frame that cannot be written,
// and the writers of the video and sound kinds.
#include "diag/export/video_setup.h"

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "common/display/testing/window_band.h"
#include "common/export/export_dialog.h"
#include "common/dialogs/widget_flags.h"
#include "common/export/frame_capture.h"
#include "common/export/video_frames.h"
#include "common/export/video_setup_dialog.h"
#include "diag/export/export_binding.h"
#include "diag/export/sound_file.h"
#include "diag/replay/sound_track_fixture.h"
#include "platform/devroot.h"
#include "platform/gui/pt_loop.h"

namespace {

std::string shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

class VideoSetup : public SoundTrackReplay {
 protected:
  void SetUp() override {
    SoundTrackReplay::SetUp();
    static const bool registered = [] {
      registerDiagExportCallbacks();
      registerVideoSetupCallbacks();
      return true;
    }();
    (void)registered;
    mode_size_video = 0;
    for (const char* d : {"/home/export", "/home/config", "/tmp"})
      std::filesystem::create_directories(platform::devicePath(d));
    std::ofstream(platform::devicePath("/home/config/fileDialog.cfg"))
        << "[FileDialog]\nrootdir = /home/export\ntypeConnection = 1\nfilter = *\ntypeExport = 1\n";
  }
  void TearDown() override {
    for (const char* d : {"dialog_export", "dialog_waitMPEG", "DialogSetUpVideo"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    cancelMPEG = 0;
    SoundTrackReplay::TearDown();
  }
  static bool exists(const std::string& p) { return std::filesystem::exists(platform::devicePath(p)); }
  // The replay of a video capture run on the test clock to its end; the
  // export dialog it opens is answered from another thread: whether it came
  // with the Video kind.
  bool replayToTheEndAndCancelTheExport(int columns) {
    bool videoKind = false;
    std::atomic<bool> replayed{false}, left{false};
    std::thread answer([&] {
      // The dialog opens within the replay's last tick: once the replay is
      // over without it, none is coming.
      while (!replayed) {
        if (!td::waitWidget("dialog_export", "realized", "1", 100)) continue;
        videoKind = td::get(exportKindToggle(4), "set") == "1";
        td::click("PtButtonExportCancel");
        break;
      }
      left = true;
    });
    td::advance(5 * (columns + 2));
    replayed = true;
    // A look the thread is still taking at the screen runs on this thread.
    while (!left) PtBkgdHandlerProcess();
    answer.join();
    return videoKind;
  }
};

TEST_F(VideoSetup, OpensOnlyWithoutAcquisitionOrReplay) {
  struct Case {
    const char* when;
    int acquiring, replay;
    bool opens;
  };
  const Case cases[] = {{"acquiring", 1, 0, false},
                        {"replaying", 0, kReplayPlaying, false},
                        {"paused replay", 0, kReplayPaused, true},
                        {"idle", 0, kReplayStopped, true}};
  for (const Case& c : cases) {
    fftStarted = c.acquiring;
    fftTimerStarted = c.replay;
    on_exportVideo(ApWidget("PtButtonExportVideo"), nullptr, nullptr);
    EXPECT_EQ(ApWidget("DialogSetUpVideo") != nullptr, c.opens) << c.when;
    EXPECT_EQ(PtWindowIsBlocked(window_), c.opens) << c.when;
    on_cancelGenerateVideo(nullptr, nullptr, nullptr);
    EXPECT_EQ(ApWidget("DialogSetUpVideo"), nullptr) << c.when;
    EXPECT_FALSE(PtWindowIsBlocked(window_)) << c.when;
  }
  fftStarted = 0;
  fftTimerStarted = kReplayStopped;
  // The remembered size is selected.
  mode_size_video = 1;
  on_exportVideo(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("DialogSetUpVideo"), nullptr);
  EXPECT_TRUE(widgetSet("PtToggleButtonSpectrumModeMMpeg"));
  EXPECT_FALSE(widgetSet("PtToggleButtonSpectrumMpeg"));
  // Sound only ghosts the size choice.
  PtSetResource(ApWidget("PtToggleButtonGenerateVideo"), Pt_ARG_FLAGS, 0L, long(Pt_SET));
  on_selectDataWaveExport(nullptr, nullptr, nullptr);
  EXPECT_FALSE(usable("PtToggleButtonSpectrumMpeg"));
}

TEST_F(VideoSetup, ASoundFileThatFailsKeepsTheDialogAndMakesNoVideo) {
  fillRings(BUFF_SPECTRE_SHORT, 0, 0);  // the start column holds no sound
  on_exportVideo(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("DialogSetUpVideo"), nullptr);
  const uint64_t dialogs = td::dialogs();
  td::answer("1");
  EXPECT_EQ(on_launchVideoCreation(nullptr, nullptr, nullptr), Pt_CONSUME);
  EXPECT_EQ(td::dialogs() - dialogs, 1u);  // the alert
  EXPECT_NE(ApWidget("DialogSetUpVideo"), nullptr);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(mode_create_video.load(), 0);
}

TEST_F(VideoSetup, AReplayIsCapturedEncodedAndOfferedWithTheVideoKind) {
  constexpr int kColumns = 200;  // frames at columns 0, 8 .. 192
  fillRings(kColumns, 0, kSoundFrames);
  on_exportVideo(nullptr, nullptr, nullptr);
  on_launchVideoCreation(nullptr, nullptr, nullptr);
  EXPECT_EQ(ApWidget("DialogSetUpVideo"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_EQ(raw_canvas_mpeg.ul.y, 0);  // the window from its top
  EXPECT_EQ(raw_canvas_mpeg.lr.y, 351);  // spectrum only
  EXPECT_TRUE(replayToTheEndAndCancelTheExport(kColumns));
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(mode_create_video.load(), 0);
  const std::string video = platform::devicePath(kVideoFile);
  EXPECT_EQ(shell("ffprobe -v error -show_entries format=format_name -of csv=p=0 '" + video + "'"), "mpeg\n");
  EXPECT_EQ(shell("ffprobe -v error -show_entries stream=codec_type,avg_frame_rate -of csv=p=0 '" + video + "'"),
            "video,25/1\naudio,0/0\n");
  EXPECT_EQ(shell("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -select_streams v -of csv=p=0 '" +
                  video + "'"),
            "25\n");
  // The Video kind's writer copies it to the medium.
  ASSERT_EQ(exportProgram.writer[4]("/home/export/exam1.txt"), 0);
  EXPECT_TRUE(exists("/home/export/exam1.mpg"));
}

// A frame holds the Doppler window from its top row, as the page and the
// snapshot take it, for either frame size (frames once started 20 rows down,
// for a title bar this platform's window does not have).
TEST_F(VideoSetup, AFrameHoldsTheWindowFromItsTopRow) {
  struct Case {
    int fullScreen;
    short lastRow;  // of the window, the frame's last
  } cases[] = {{0, 351}, {1, 677}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullScreen);
    const frametest::WindowBands bands(window_, c.lastRow);
    fillRings(200, 0, kSoundFrames);
    setVideoFrameSize(c.fullScreen);
    mode_create_video = 1;
    playSoundTrack(1);
    ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
    td::advance(5);  // the first replayed column: frame 0
    bands.expectFrame(platform::devicePath(framePath(0)));
    mode_create_video = 0;
    stopSoundTrack();
    removeVideoProducts();
  }
}

// The encoder's wait dialog is shared with the monitoring program: its
// Cancel stops this program's encoding too.
TEST_F(VideoSetup, TheWaitDialogsCancelStopsTheEncoding) {
  openMpegWaitDialog("doppler", "PtLabelDialWaitEncMPEG", 10);
  ASSERT_NE(ApWidget("PtButtonVideoSoundTrackCancel"), nullptr);
  // The Doppler window waits under the dialog until it closes.
  EXPECT_TRUE(PtWindowIsBlocked(ApWidget("doppler")));
  EXPECT_TRUE(td::click("PtButtonVideoSoundTrackCancel"));
  EXPECT_EQ(cancelMPEG, 1);
  closeMpegWaitDialog();
  EXPECT_FALSE(PtWindowIsBlocked(ApWidget("doppler")));
  EXPECT_EQ(ApWidget("dialog_waitMPEG"), nullptr);
}

TEST_F(VideoSetup, AVesselOf12000ColumnsGives1500Frames) {
  fillRings(BUFF_SPECTRE_MAX, 0, kSoundFrames);
  // Small frames keep the 1500 files and their encoding short.
  raw_canvas_mpeg = PhRect_t{{0, 0}, {31, 31}};
  mode_create_video = 1;
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_TRUE(replayToTheEndAndCancelTheExport(BUFF_SPECTRE_MAX));
  EXPECT_EQ(num_col_ppm, BUFF_SPECTRE_MAX);
  // No sound file was made here: the soundless video is the product.
  const std::string video = platform::devicePath(kVideoSilentFile);
  EXPECT_EQ(shell("ffprobe -v error -count_frames -show_entries stream=nb_read_frames -select_streams v -of csv=p=0 '" +
                  video + "'"),
            "1500\n");
}

TEST_F(VideoSetup, AFrameThatCannotBeWrittenEndsTheVideoNotTheProgram) {
  fillRings(200, 0, kSoundFrames);
  on_exportVideo(nullptr, nullptr, nullptr);
  on_launchVideoCreation(nullptr, nullptr, nullptr);
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  // A folder where frame 2 goes: its write fails as on a full disk.
  std::filesystem::create_directories(platform::devicePath(framePath(2)));
  testing::internal::CaptureStdout();
  td::advance(5 * 30);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("error generate PPM file 2!!!!!!!!!!!!!!!!\n"), std::string::npos);
  EXPECT_EQ(console.find("Create_MPEG_file"), std::string::npos);  // nothing encoded
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(mode_create_video.load(), 0);
  EXPECT_EQ(column(), 16);  // no column after the failed frame
  for (int k = 0; k <= 2; ++k) EXPECT_FALSE(exists(framePath(k))) << k;
  EXPECT_EQ(ApWidget("dialog_export"), nullptr);
  EXPECT_EQ(ApWidget("dialog_waitMPEG"), nullptr);
  expectStoppedButtons("after the failed frame");
  // The program runs on: the next replay starts.
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
}

TEST_F(VideoSetup, WritersOfTheVideoAndSoundKindsNeedTheirProducts) {
  removeVideoProducts();
  testing::internal::CaptureStdout();
  EXPECT_EQ(exportProgram.writer[4]("/home/export/a.txt"), -1);
  EXPECT_EQ(exportProgram.writer[6]("/home/export/a.txt"), -1);
  const std::string console = testing::internal::GetCapturedStdout();
  for (const char* line : {"access /tmp/video_doppler.mpg cannot be found!!\n", "access /tmp/brix.mpg cannot be found!!\n",
                           "access /tmp/sound_doppler.wav cannot be found!!\n"})
    EXPECT_NE(console.find(line), std::string::npos) << line;
  EXPECT_FALSE(exists("/home/export/a.mpg"));
  EXPECT_FALSE(exists("/home/export/a.wav"));
  // With the sound file written, the Sound kind copies it under its base name.
  ASSERT_EQ(generateBuffSound(), 0);
  ASSERT_EQ(exportProgram.writer[6]("/home/export/exam1.txt"), 0);
  EXPECT_EQ(shell("soxi -c '" + platform::devicePath("/home/export/exam1.wav") + "'"), "2\n");
}

}  // namespace
