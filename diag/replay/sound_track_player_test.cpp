// The sound-track replay of a frozen vessel in the Doppler window, in-process
// on the simulated board with the timer on the test clock: the timer replay
// column by column with pause, resume and the end of the buffer; pauses that
// do nothing; the board playback's command sequence and its fall-back to the
// timer; a timer that cannot be created; the pane; the volume dialog, the
// loudspeaker switch and the envelope output switch.
#include "diag/replay/sound_track_fixture.h"

namespace {

TEST_F(SoundTrackReplay, TimerReplayStepsPausesResumesAndStopsAtTheEndOfTheBuffer) {
  expectStoppedButtons("before");
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  ASSERT_NE(timerCineloop, nullptr);
  EXPECT_EQ(column(), 0);  // from the oldest column
  EXPECT_FALSE(usable("PtButtonStartSoundTrack"));
  EXPECT_FALSE(usable("PtButtonExportVideo"));
  EXPECT_TRUE(usable("PtButtonPauseSoundTrack"));
  EXPECT_TRUE(usable("PtButtonStopSoundTrack"));
  EXPECT_TRUE(usable("PtButtonFreezeSaveDopp"));
  EXPECT_FALSE(usable("PtButtonQuit"));
  EXPECT_FALSE(usable("PtButtonNextDopp"));

  const uint64_t ticks = td::ticks();
  td::advance(5 * 1000);
  EXPECT_EQ(td::ticks() - ticks, 1000u);
  EXPECT_EQ(column(), 1000);
  EXPECT_EQ(num_col_aff_acq, 999);
  EXPECT_EQ(num_col_ppm, 1000);

  const size_t before = mark();
  pauseSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), kReplayPaused);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(num_col_aff, 200);  // the last replayed screen stays in view
  expectStoppedButtons("paused");
  // Board playback ended: sound off, volume 0, playback off.
  const auto sent = frames(before);
  const std::vector<std::pair<uint32_t, uint32_t>> ended = {
      {CMD_SOUND, 0}, {CMD_VOLUME, 0}, {CMD_SOUND_PLAYBACK, 0}};
  EXPECT_EQ(sent, ended);
  td::advance(50);
  EXPECT_EQ(column(), 1000);  // no tick after the pause

  playSoundTrack(1);  // resumes from the first shown column
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_EQ(column(), 200);
  td::advance(5 * (BUFF_SPECTRE_SHORT - 200) + 20);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(timerCineloop, nullptr);
  EXPECT_EQ(column(), BUFF_SPECTRE_SHORT);
  EXPECT_EQ(num_col_aff, BUFF_SPECTRE_SHORT - kPaneWidth);  // the last screen
  expectStoppedButtons("at the end");
}

TEST_F(SoundTrackReplay, PauseEarlyShowsTheOldestColumnAndAShortRecordCannotPause) {
  for (int length : {BUFF_SPECTRE_SHORT, BUFF_SPECTRE_MAX}) {
    SCOPED_TRACE(length);
    // Long record, paused less than a screen in: the screen at the oldest column.
    fillRings(length, length - 2000, kSoundFrames);
    fftTimerStarted = 0;
    playSoundTrack(1);
    ASSERT_EQ(column(), length - 2000);
    td::advance(5 * 300);
    pauseSoundTrack();
    EXPECT_EQ(fftTimerStarted.load(), kReplayPaused);
    EXPECT_EQ(num_col_aff, length - 2000);
    stopSoundTrack();
    EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);

    // A record shorter than one screen: the pause does nothing.
    fillRings(length, length - 700, kSoundFrames);
    playSoundTrack(1);
    td::advance(5 * 100);
    pauseSoundTrack();
    EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
    EXPECT_NE(timerCineloop, nullptr);
    stopSoundTrack();
  }
}

TEST_F(SoundTrackReplay, BoardPlaybackSetsUpTheBoardAndFallsBackToTheTimerWithoutSound) {
  fillRings(BUFF_SPECTRE_SHORT, 1000, kSoundFrames);
  ParamDop& p = exam_->vessels[0]->param;
  p.resolcode = 2;
  size_t from = mark();
  playSoundTrack(0);
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_EQ(timerCineloop, nullptr);  // the board paces the replay
  EXPECT_EQ(column(), 1000);
  EXPECT_EQ(p.resolcode, 5);  // the start column's resolution
  std::vector<uint32_t> codes;
  for (const auto& f : frames(from)) codes.push_back(f.first);
  const std::vector<uint32_t> want = {CMD_CONFIG_SONDE, CMD_PULSE_SONDE,      CMD_WINDOW,         CMD_DEPTH_MODE_M,
                                      CMD_DEPTH_RELATIVE, CMD_GAP,            CMD_MODE_M,         CMD_MODE_HS,
                                      CMD_RESOLUTION,   CMD_SOUND_BUFFER_SIZE, CMD_SOUND_PLAYBACK, CMD_SOUND,
                                      CMD_VOLUME};
  EXPECT_EQ(codes, want);
  const auto sent = frames(from);
  ASSERT_EQ(sent.size(), want.size());
  EXPECT_EQ(sent[1].second, 1u);                         // one gate
  EXPECT_EQ(sent[2].second, 2u);                         // window code 2
  EXPECT_EQ(sent[3].second, 18u);                        // M-mode depth 18
  EXPECT_EQ(sent[9].second, uint32_t(kSoundFrames));     // the stored sound's size
  EXPECT_EQ(sent[10].second, 1u);                        // playback on
  EXPECT_EQ(sent[12].second, uint32_t(soundValue));      // the volume
  EXPECT_EQ(soundState, 1);
  stopSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);

  // No sound stored at the start column: the timer replays without sound.
  fillRings(BUFF_SPECTRE_SHORT, 1000, 0);
  from = mark();
  playSoundTrack(0);
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_NE(timerCineloop, nullptr);
  for (const auto& f : frames(from)) EXPECT_NE(f.first, uint32_t(CMD_SOUND_PLAYBACK)) << "no board playback";
}

TEST_F(SoundTrackReplay, StartIsRefusedWhileAcquiringOrReadOnlyOrAlreadyPlaying) {
  fftStarted = 1;
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  fftStarted = 0;
  modeReadOnly = 1;
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  modeReadOnly = 0;
  state_instrument = 2;
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  state_instrument = 0;
  playSoundTrack(1);
  RtTimer_t* first = timerCineloop;
  td::advance(50);
  playSoundTrack(1);
  EXPECT_EQ(timerCineloop, first);
  EXPECT_EQ(column(), 10);
}

TEST_F(SoundTrackReplay, ATimerThatCannotBeCreatedLeavesTheReplayStopped) {
  td::failTimerCreations(1);
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(timerCineloop, nullptr);
  expectStoppedButtons("no timer");

  // A video capture: its wait dialog goes and the window is usable again.
  mode_create_video = 1;
  ASSERT_NE(ApCreateModule("dialog_waitMPEG", window_, nullptr), nullptr);
  blockWindowDoppler();
  td::failTimerCreations(1);
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(mode_create_video.load(), 0);
  EXPECT_EQ(ApWidget("dialog_waitMPEG"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  expectStoppedButtons("no timer for the video");

  // The next start works.
  playSoundTrack(1);
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
}

TEST_F(SoundTrackReplay, AVideoCaptureThatCannotBeEncodedEndsWithTheWindowUsable) {
  // No encoder in this device root: the encoding fails once the replay stops.
  mode_create_video = 1;
  cancelMPEG = 1;
  playSoundTrack(1);
  ASSERT_EQ(fftTimerStarted.load(), kReplayPlaying);
  EXPECT_FALSE(usable("PtButtonPauseSoundTrack"));  // nothing but the end stops a capture
  EXPECT_FALSE(usable("PtButtonStopSoundTrack"));
  pauseSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
  stopSoundTrack();
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  EXPECT_EQ(mode_create_video.load(), 0);
  EXPECT_EQ(cancelMPEG, 0);
  EXPECT_EQ(ApWidget("dialog_waitMPEG"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  expectStoppedButtons("after the capture");
}

TEST_F(SoundTrackReplay, PaneShowsAndHidingItStopsTheReplay) {
  PhPoint_t at{};
  showModuleSoundTrack(1);
  PtWidgetPos(ApWidget("PtPaneSoundTrack"), &at);
  EXPECT_EQ(at.x, kPaneSoundTrackX);
  EXPECT_EQ(at.y, kPaneSoundTrackShownY);
  on_activateSoundTrack(nullptr, nullptr, nullptr);
  EXPECT_EQ(fftTimerStarted.load(), kReplayPlaying);
  showModuleSoundTrack(0);
  EXPECT_EQ(fftTimerStarted.load(), kReplayStopped);
  PtWidgetPos(ApWidget("PtPaneSoundTrack"), &at);
  EXPECT_EQ(at.y, kPaneSoundTrackHiddenY);
}

int pressVolumeKey(uint32_t sym) {
  PhEvent_t ev{};
  ev.type = Ph_EV_KEY;
  ev.data.key.key_sym = sym;
  ev.data.key.key_flags = Pk_KF_Key_Down;
  PtCallbackInfo_t info{};
  info.event = &ev;
  return hotkeySound(ApWidget("dialog_sound"), nullptr, &info);
}

TEST_F(SoundTrackReplay, VolumeDialogKeepsTheVolumeWithinItsRangeAndAnyOtherKeyCloses) {
  ApInfo_t code{ABR_CODE, "doppler"};
  std::filesystem::create_directories(root_ / "home/config");
  soundValue = 15;
  on_openSoundManager(nullptr, &code, nullptr);
  ASSERT_NE(ApWidget("dialog_sound"), nullptr);
  EXPECT_EQ(flag_dialog_sound, 1);
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(PtGetLong(ApWidget("PtSliderSoundValue"), Pt_ARG_GAUGE_VALUE), 15);
  size_t from = mark();
  EXPECT_EQ(pressVolumeKey(kKeySoundPlus), Pt_CONSUME);
  EXPECT_EQ(pressVolumeKey(kKeySoundPlus), Pt_CONSUME);
  EXPECT_EQ(soundValue, 16);
  EXPECT_EQ(PtGetLong(ApWidget("PtSliderSoundValue"), Pt_ARG_GAUGE_VALUE), 16);
  EXPECT_EQ(wait_cmd_exec.load(), 0);
  auto volumes = frames(from);
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.back(), std::make_pair(uint32_t(CMD_VOLUME), 16u));
  // Kept in the settings file.
  soundValue = 3;
  EXPECT_EQ(readSoundValueInFile(), 16);
  soundValue = 0;
  pressVolumeKey(kKeySoundMinus);
  EXPECT_EQ(soundValue, 0);
  // Another key closes it and gives the window back.
  pressVolumeKey(0xF00D);
  EXPECT_EQ(ApWidget("dialog_sound"), nullptr);
  EXPECT_EQ(flag_dialog_sound, 0);
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  // The button opens and closes it; a set-up call is ignored.
  on_openSoundManager(nullptr, &code, nullptr);
  EXPECT_NE(ApWidget("dialog_sound"), nullptr);
  on_openSoundManager(nullptr, &code, nullptr);
  EXPECT_EQ(ApWidget("dialog_sound"), nullptr);
  ApInfo_t setup{ABR_PRE_REALIZE, "doppler"};
  on_openSoundManager(nullptr, &setup, nullptr);
  EXPECT_EQ(ApWidget("dialog_sound"), nullptr);
}

TEST_F(SoundTrackReplay, EnvelopeOutputSwitchFollowsTheOption) {
  flag_analog_IO = 1;
  flag_IO_active = 0;
  on_activateEnvOutput(nullptr, nullptr, nullptr);
  EXPECT_EQ(flag_IO_active, 1);
  EXPECT_TRUE(usable("PtButtonActivateIO"));
  EXPECT_EQ(PtGetLong(ApWidget("PtButtonActivateIO"), Pt_ARG_LABEL_FLAGS) & 0x10, 0x10);
  EXPECT_EQ(PtGetLong(ApWidget("PtGridEnvOutput"), Pt_ARG_COLOR), -1);
  on_activateEnvOutput(nullptr, nullptr, nullptr);
  EXPECT_EQ(flag_IO_active, 0);
  EXPECT_EQ(PtGetLong(ApWidget("PtGridEnvOutput"), Pt_ARG_COLOR), 0);

  // Without the option: inert and out of the window, once.
  flag_analog_IO = 0;
  PhPoint_t before{}, after{};
  PtWidgetPos(ApWidget("PtButtonActivateIO"), &before);
  showModeEnvOutput();
  showModeEnvOutput();
  on_activateEnvOutput(nullptr, nullptr, nullptr);
  EXPECT_EQ(flag_IO_active, 0);
  EXPECT_FALSE(usable("PtButtonActivateIO"));
  EXPECT_EQ(PtGetLong(ApWidget("PtButtonActivateIO"), Pt_ARG_LABEL_FLAGS) & 0x10, 0);
  PtWidgetPos(ApWidget("PtButtonActivateIO"), &after);
  EXPECT_EQ(after.y, before.y + 2000);
}

TEST_F(SoundTrackReplay, LoudspeakerSwitchTakesTheBoardsReply) {
  soundState = 0;
  setSoundOnOff(nullptr, nullptr, nullptr);
  EXPECT_EQ(soundState, 1);
  setSoundOnOff(nullptr, nullptr, nullptr);
  EXPECT_EQ(soundState, 0);
}

// The board never acknowledges the loudspeaker command.
class SoundTrackReplayNoSoundAnswer : public SoundTrackReplay {
 protected:
  sim::Scenario scenario() override {
    sim::Scenario s = SoundTrackReplay::scenario();
    sim::AnswerFault f;
    f.kind = sim::AnswerFault::NoAnswer;
    f.code = CMD_SOUND;
    s.faults.push_back(f);
    return s;
  }
};

TEST_F(SoundTrackReplayNoSoundAnswer, ANeverAcknowledgedSwitchChangesNothing) {
  soundState = 0;
  setSoundOnOff(nullptr, nullptr, nullptr);
  EXPECT_EQ(soundState, 0);
}

}  // namespace
