// Test fixture of the replay: a stopped recording of 3000 columns at the
// ring's end (sound columns of 40 frames), the monitoring window with the
// sound-track module, and the timers on the test clock.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "common/export/video_frames.h"
#include "common/processing/colonne_spectre.h"
#include "monitor/display/presentation_return.h"
#include "monitor/state/draw_state.h"
#include "monitor/recording/recording_fixture.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/tests/gui_fixture.h"
#include "platform/devroot.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

namespace replay_test {

using namespace rectest;

inline void loadWindowResources() {
  static const bool loaded = [] {
    monitor_test::initHeadlessGui();
    registerReplayCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/windows.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/video_dialogs.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/common/wait_mpeg.json");
    return true;
  }();
  (void)loaded;
}

inline bool usable(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w && (PtGetLong(w, Pt_ARG_FLAGS) & (Pt_BLOCKED | Pt_GHOST)) == 0;
}

inline short moduleY() {
  PhArea_t a{};
  PtWidgetArea(ApWidget("PtPaneSoundTrack"), &a);
  return a.pos.y;
}

class Replay : public RecordingFixture {
 protected:
  static constexpr int kScreen = 800;  // speedDopp 1 x raw_w 800
  void SetUp() override {
    RecordingFixture::SetUp();
    loadWindowResources();
    window_ = ApLinkWindow(nullptr, "monitoring");
    ASSERT_NE(window_, nullptr);
    std::filesystem::create_directories(platform::devicePath("/tmp"));
    requests_ = false;
    globals_.keep(flag_monitoring, flag_event, modeReadOnly, speedDopp, num_spectre_actif, fftTimerStarted,
                  mode_create_video, num_col_aff, num_col_aff_acq, flag_preview);
    flag_preview = 0;  // the monitoring window is shown, not a preview page
    feed(3000);
    fftStarted = 0;
    setbufferOrder();  // the 3000 columns at the ring's end: 9000 .. 11999
    for (int u = 0; u < 2; ++u)
      for (int p = 0; p < kRingLength; ++p) bufferOrderSoundTrack[u * kRingLength + p]->count = 40;
    // The recording was taken at one resolution: what a test before stored
    // in the ring (a change of rate the board must follow) is written over.
    for (int g = 0; g < 4; ++g)
      for (int p = 0; p < kRingLength; ++p) bufferOrder[g * kRingLength + p]->w(colw::kResolution) = 0;
    flag_monitoring = 1;
    flag_event = 0;
    modeReadOnly = 0;
    speedDopp = 1;
    num_spectre_actif = 0;
    fftTimerStarted = 0;
    mode_create_video = 0;
    num_col_aff = num_last_colonne;
    val_time_current = num_last_colonne;
    td::useVirtualClock(true);
  }
  void TearDown() override {
    if (fftTimerStarted == 1) stopSoundTrack();
    mode_create_video = 0;
    fftTimerStarted = 0;
    td::useVirtualClock(false);
    if (window_) PtDestroyWidget(window_);
    RecordingFixture::TearDown();
  }
  static int replayColumn() { return num_colonne; }
  PtWidget_t* window_ = nullptr;
};

}  // namespace replay_test
