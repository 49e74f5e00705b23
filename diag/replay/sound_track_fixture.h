// A frozen vessel in the Doppler window, in-process on the simulated board
// with the replay timer on the test clock: the fixture of the replay tests
// and of the video export.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/display/spectre_image.h"
#include "common/export/mpeg_encode.h"
#include "common/processing/colonne_spectre.h"
#include "common/records/device_options.h"
#include "devlib/board_channel.h"
#include "devlib/tests/board_fixture.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/settings.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/replay/replay_rules.h"
#include "diag/replay/sound_controls.h"
#include "diag/replay/sound_track_pane.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/state/replay_state.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"

constexpr int kSoundFrames = 20;  // stereo frames of each stored sound column

class SoundTrackReplay : public testboard::BoardTest {
 protected:
  static void SetUpTestSuite() {
    setenv("TCD_HEADLESS", "1", 1);
    PtInit(nullptr);
    registerSoundTrackCallbacks();
    registerSoundControlCallbacks();
    ASSERT_EQ(ApLoadResources(TCD_SOURCE_DIR "/resources/tcddiag"), 0);
    // The wait dialog of a video capture and the export dialog.
    ApLoadResources(TCD_SOURCE_DIR "/resources/common");
    createBuffImageDraw(kPaneWidth);
  }

  void SetUp() override {
    BoardTest::SetUp();
    window_ = ApLinkWindow(nullptr, "doppler", nullptr);
    ASSERT_NE(window_, nullptr);
    initSpectrePane();
    savedExam_ = proto_current;
    savedArchive_ = proto_Archive;
    proto_Archive = nullptr;
    initCurrentPenRecords();
    initColumnProcessing();
    exam_ = std::make_unique<Exam>();
    exam_->vessels.emplace_back(create_exam("MCA", SIDE_RIGHT));
    ParamDop& p = exam_->vessels[0]->param;
    p = CurrentPen2M;
    p.pulse = 1;
    p.indiceP = 1;
    p.indiceN = 1;
    proto_current = exam_.get();
    index_exam_current = 0;
    fftStarted = 0;
    fftTimerStarted = 0;
    state_instrument = 0;
    modeReadOnly = 0;
    flag_archive = 0;
    mode_create_video = 0;
    speedDopp = 1;
    soundValue = 6;
    td::useVirtualClock(true);
    fillRings(BUFF_SPECTRE_SHORT, 0, kSoundFrames);
  }

  void TearDown() override {
    stopSoundTrack();
    td::failTimerCreations(0);
    td::useVirtualClock(false);
    if (PtWidget_t* d = ApWidget("dialog_sound")) PtDestroyWidget(d);
    if (PtWidget_t* d = ApWidget("dialog_waitMPEG")) PtDestroyWidget(d);
    unblockListBlocked();
    PtDestroyWidget(window_);
    // Destroyed widgets are freed by the loop's next pass.
    PtFlush();
    proto_current = savedExam_;
    proto_Archive = savedArchive_;
    buff_spectre_length = BUFF_SPECTRE_SHORT;
    clearRings();
    num_colonne = num_last_colonne = num_col_aff = 0;
    BoardTest::TearDown();
  }

  // A frozen record: the ring of `length` columns valid from `oldest`, each
  // taken at resolution 5 with `frames` stereo frames of sound; shown at its
  // last page.
  static void fillRings(int length, int oldest, int frames) {
    buff_spectre_length = length;
    initRingTables();
    clearRings();
    for (int c = 0; c < length; ++c) {
      auto* raw = reinterpret_cast<ColonneSpectre*>(bufferOrderBrut[c]);
      raw->w(colw::kResolution) = 5;
      raw->w(colw::kModeHS) = 0;
      auto* fft = reinterpret_cast<ColonneSpectre*>(bufferOrder[c]);
      for (int k = 100; k < 140; ++k) fft->bins[k] = 200;
      const uint32_t n = static_cast<uint32_t>(frames);
      std::memcpy(tab_sound_track_order[c], &n, 4);
    }
    num_last_colonne = oldest;
    num_col_aff = getNumColBeginPage(-1);
    num_colonne = 0;
  }

  static bool usable(const char* name) {
    PtWidget_t* w = ApWidget(name);
    return w && (PtWidgetFlags(w) & (Pt_BLOCKED | Pt_GHOST)) == 0;
  }
  static int column() {
    std::lock_guard<std::mutex> lock(mutex);
    return num_colonne;
  }
  // Command frames (code, argument) the board received from log entry `from` on.
  std::vector<std::pair<uint32_t, uint32_t>> frames(size_t from) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const auto& e : testboard::commandFrames(board().log().entries(), from)) out.emplace_back(e.b, e.c);
    return out;
  }
  size_t mark() { return board().log().entries().size(); }
  static void expectStoppedButtons(const char* when) {
    EXPECT_TRUE(usable("PtButtonStartSoundTrack")) << when;
    EXPECT_TRUE(usable("PtButtonExportVideo")) << when;
    EXPECT_FALSE(usable("PtButtonPauseSoundTrack")) << when;
    EXPECT_FALSE(usable("PtButtonStopSoundTrack")) << when;
    EXPECT_TRUE(usable("PtButtonQuit")) << when;
    EXPECT_TRUE(usable("PtButtonPreviewDopp")) << when;
  }

  PtWidget_t* window_ = nullptr;
  std::unique_ptr<Exam> exam_;
  Exam* savedExam_ = nullptr;
  Exam* savedArchive_ = nullptr;
};
