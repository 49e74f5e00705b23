// The probe and gap dialogs over a stand-in monitoring window, on the
// simulated board: OK reprograms the board, Cancel puts both gate records
// back, probes a gate may not take are refused, the gap is kept in depth
// steps within the probe's limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "devlib/tests/board_fixture.h"
#include "monitor/controls/control_callbacks.h"
#include "monitor/controls/filter_controls.h"
#include "monitor/controls/gap_dialog.h"
#include "monitor/controls/probe_dialog.h"
#include "monitor/controls/probe_view.h"
#include "monitor/controls/sound_dialog.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/state/draw_state.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/gate_pair.h"
#include "common/records/probe_physics.h"
#include "monitor/gates/probe_select.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/tests/quiet_board.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/tests/stand_in_modules.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"

namespace {

// Commands answered, no columns.
class ControlDialogs : public monitor_test::QuietBoard {
 protected:
  void SetUp() override {
    QuietBoard::SetUp();
    monitor_test::initHeadlessGui();
    registerControlCallbacks();
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/msgdbase.json");
    ApLoadResources(TCD_SOURCE_DIR "/resources/tcdmonitor/control_dialogs.json");
    // A small "monitoring" window stands in for the program's.
    window_ = standIns_.openMonitoringWindow();
    std::filesystem::create_directories(root_ / "home/config");
    saved_.keep(pathname_exam, CurrentParamSpectre, num_config, num_spectre_actif, modeReadOnly, file_mode,
                fftStarted, flag_monitoring, flag_window);
    clearSpectrePaneArrays();
    monitor_test::resetGatesToDefaults();
    CurrentParamSpectre.modeM = 0;
    useConfig(4);  // a 2 MHz probe with two gates on unit 0
    modeReadOnly = 0;
    file_mode = 1;
    fftStarted = 1;
    flag_monitoring = 0;
    flag_window = 0;
    fillLabelSonde();
  }
  void TearDown() override {
    for (const char* d : {"Sonde", "Set_Gap_Depth", "dialog_sound"})
      if (PtWidget_t* w = ApWidget(d)) PtDestroyWidget(w);
    if (window_) PtDestroyWidget(window_);
    saved_.restore();
    resetConfigOndix();
    QuietBoard::TearDown();
  }
  void useConfig(int config) {
    num_config = config;
    loadDefaultParameters(config);
    getModeConfig(config);
    num_spectre_actif = 0;
  }
  size_t frames(int code) {
    size_t n = 0;
    for (const auto& e : board().log().entries()) n += e.kind == "frame" && e.b == uint32_t(code);
    return n;
  }
  void choose(int item) { td::select("PtComboBoxProbeMenu", item); }

  PtWidget_t* window_ = nullptr;

  monitor_test::StandInModules standIns_;
  monitor_test::SavedGlobals saved_;
};

TEST_F(ControlDialogs, ProbeDialogOpensOnlyForTheFirstGateOutsideALiveRecording) {
  num_spectre_actif = 1;
  EXPECT_EQ(openDialogProbe(), 0);
  num_spectre_actif = 0;
  flag_monitoring = 1;
  EXPECT_EQ(openDialogProbe(), 0);
  flag_monitoring = 0;
  ASSERT_EQ(openDialogProbe(), 1);
  EXPECT_EQ(flag_window, 1);
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(td::get("PtComboBoxProbeMenu", "selected"), "2");  // the 2 MHz probe
  // The box shows the chosen probe, not an empty field.
  EXPECT_NE(td::get("PtComboBoxProbeMenu", "text_string"), "");
  EXPECT_EQ(td::get("PtComboBoxProbeMenu", "text_string"), td::get("PtComboBoxProbeMenu", "selected_text"));
  EXPECT_EQ(openDialogProbe(), 0);                               // one dialog at a time
}

TEST_F(ControlDialogs, CancelPutsBothGateRecordsBack) {
  DoppGate* const before[2] = {pCurrentDopp[0], pCurrentDopp[1]};
  pCurrentDopp[0]->depth = 40;
  const DoppGate first = *pCurrentDopp[0], second = *pCurrentDopp[1];
  ASSERT_EQ(openDialogProbe(), 1);
  choose(3);  // 4 MHz: loaded into both gates at once
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe4M);
  EXPECT_EQ(pCurrentDopp[1]->probeType, kProbe4M);
  board().log().clear();
  on_dialogSondeOK(ApWidget("PtButtonCancelMenuSonde"), nullptr, nullptr);
  EXPECT_EQ(ApWidget("Sonde"), nullptr);
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
  EXPECT_EQ(pCurrentDopp[0], before[0]);
  EXPECT_EQ(pCurrentDopp[1], before[1]);
  EXPECT_EQ(pCurrentDopp[0]->probeType, first.probeType);
  EXPECT_EQ(pCurrentDopp[0]->depth, 40);
  EXPECT_EQ(pCurrentDopp[1]->probeType, second.probeType);
  EXPECT_EQ(pCurrentDopp[1]->depth, second.depth);
  EXPECT_EQ(frames(CMD_CONFIG_SONDE), 0u);
}

TEST_F(ControlDialogs, OkProgramsTheNewProbeAndStartsTheBoard) {
  ASSERT_EQ(openDialogProbe(), 1);
  choose(4);  // 8 MHz
  board().log().clear();
  on_dialogSondeOK(ApWidget("PtButtonOKMenuSonde"), nullptr, nullptr);
  EXPECT_EQ(ApWidget("Sonde"), nullptr);
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe8M);
  EXPECT_EQ(pCurrentDopp[1]->probeType, kProbe8M);
  EXPECT_GE(frames(CMD_CONFIG_SONDE), 1u);
  EXPECT_GE(frames(CMD_START_FFT), 1u);
  EXPECT_EQ(init_probecode, kProbe2MFirst);
}

// The window is rebuilt for the new probe: while the board acquires, the
// new panes' velocity cursors go out of sight, and the display sweeps at
// the first gate's speed.
TEST_F(ControlDialogs, OkWhileTheBoardAcquiresRebuildsThePanesForTheNewProbe) {
  saved_.keep(flag_slider, speedDopp);
  flag_slider = 0;
  speedDopp = 3;
  ASSERT_EQ(openDialogProbe(), 1);
  choose(4);  // 8 MHz
  ASSERT_TRUE(td::click("PtButtonOKMenuSonde"));
  EXPECT_EQ(ApWidget("Sonde"), nullptr);
  EXPECT_EQ(pCurrentDopp[0]->probeType, kProbe8M);
  EXPECT_EQ(flag_slider, 1);
  EXPECT_EQ(speedDopp, pCurrentDopp[0]->speed);
}

TEST_F(ControlDialogs, ProbesTheGateMayNotTakeAreRefusedAsNotFitted) {
  struct Case { int config, gate, item; } cases[] = {
      {4, 0, 1},  // 1 MHz not fitted: "---"
      {4, 0, 6},  // TO not fitted
      {2, 0, 2},  // fitted, but gate 0 of configuration 2 takes 4 MHz, 8 MHz and TO only
      {3, 2, 3},  // 4 MHz on the second probe
      {3, 2, 4},
  };
  flag_1M = flag_16M = 0;
  for (const Case& c : cases) {
    useConfig(c.config);
    num_spectre_actif = c.gate;
    const DoppGate before = *pCurrentDopp[c.gate];
    ASSERT_EQ(openDialogProbe(), 1) << c.config;
    choose(c.item);
    EXPECT_EQ(pCurrentDopp[c.gate]->probeType, before.probeType) << "config " << c.config << " item " << c.item;
    on_dialogSondeOK(ApWidget("PtButtonOKMenuSonde"), nullptr, nullptr);
    EXPECT_NE(ApWidget("Sonde"), nullptr) << "config " << c.config << " item " << c.item;
    on_dialogSondeOK(ApWidget("PtButtonCancelMenuSonde"), nullptr, nullptr);
    EXPECT_EQ(ApWidget("Sonde"), nullptr);
  }
}

TEST_F(ControlDialogs, SoundAfterAProbeChangeFollowsOnlyTheBoardsAnswer) {
  pCurrentDopp[0]->sound = 0;
  pCurrentDopp[1]->sound = 0;
  soundOnAfterProbeChange();
  EXPECT_EQ(pCurrentDopp[0]->sound, 1);
  EXPECT_EQ(pCurrentDopp[1]->sound, 1);
  // The board does not answer: the sound state stays what it was.
  pCurrentDopp[0]->sound = 0;
  pCurrentDopp[1]->sound = 1;
  sim::AnswerFault fault;
  fault.kind = sim::AnswerFault::NoAnswer;
  fault.code = CMD_SOUND;
  board().addAnswerFault(fault);
  soundOnAfterProbeChange();
  EXPECT_EQ(pCurrentDopp[0]->sound, 0);
  EXPECT_EQ(pCurrentDopp[1]->sound, 1);
}

// The volume keys of the sound dialog: one step each, held within 0..16,
// kept in the settings file; any other key closes the dialog, as does the
// slider let go.
TEST_F(ControlDialogs, VolumeDialogStepsWithinItsRangeAndAnyOtherKeyCloses) {
  auto key = [](uint32_t sym) {
    PhEvent_t ev{};
    ev.type = Ph_EV_KEY;
    ev.data.key.key_sym = sym;
    ev.data.key.key_flags = Pk_KF_Key_Down;
    PtCallbackInfo_t info{};
    info.event = &ev;
    return hotkeySound(ApWidget("dialog_sound"), nullptr, &info);
  };
  soundValue = 15;
  on_dialogSound(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("dialog_sound"), nullptr);
  // The window is held, its drawing is not.
  EXPECT_TRUE(PtWindowIsBlocked(window_));
  EXPECT_EQ(flag_window, 0);
  EXPECT_EQ(td::get("PtSliderSoundValue", "gauge_value"), "15");
  board().log().clear();
  for (int k = 0; k < 3; ++k) key(0x0BA6);
  EXPECT_EQ(soundValue, 16);
  EXPECT_EQ(td::get("PtSliderSoundValue", "gauge_value"), "16");
  // One volume frame a key (a slow answer may have a frame sent again), the last at 16.
  EXPECT_GE(frames(CMD_VOLUME), 3u);
  unsigned last = 0;
  for (const auto& e : board().log().entries())
    if (e.kind == "frame" && e.b == CMD_VOLUME) last = e.c;
  EXPECT_EQ(last, 16u);
  soundValue = 0;
  EXPECT_EQ(readSoundValueInFile(), 16);  // what the file kept
  soundValue = 1;
  for (int k = 0; k < 3; ++k) key(0x0BA7);
  EXPECT_EQ(soundValue, 0);
  EXPECT_NE(ApWidget("dialog_sound"), nullptr);
  key('a');
  EXPECT_EQ(ApWidget("dialog_sound"), nullptr);
  EXPECT_EQ(flag_window, 0);
  EXPECT_FALSE(PtWindowIsBlocked(window_));

  on_dialogSound(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("dialog_sound"), nullptr);
  ASSERT_TRUE(td::drag("PtSliderSoundValue", 40, 0));
  EXPECT_GT(soundValue, 0);
  EXPECT_EQ(ApWidget("dialog_sound"), nullptr);
  EXPECT_FALSE(PtWindowIsBlocked(window_));
}

// The filter gauge of the second probe's pane sets that gate's own channel.
TEST_F(ControlDialogs, FilterControlReachesTheActiveGatesChannel) {
  useConfig(3);  // one gate on each unit
  num_spectre_actif = 2;
  board().log().clear();
  changeFilterItem(nullptr, 3);
  EXPECT_EQ(pCurrentDopp[2]->filter, 2);
  bool sent = false;
  for (const auto& e : board().log().entries())
    if (e.kind == "frame" && e.b == CMD_FILTRE) {
      EXPECT_EQ(e.a, 0x10u);  // unit 1, first gate
      EXPECT_EQ(e.c, 2u);
      sent = true;
    }
  EXPECT_TRUE(sent);
  // Frozen the filter stays.
  fftStarted = 0;
  changeFilterItem(nullptr, 1);
  EXPECT_EQ(pCurrentDopp[2]->filter, 2);
}

TEST_F(ControlDialogs, GateLengthGoesToBothGatesOfTheProbeAndTheirUnit) {
  board().log().clear();
  setGateMultigateDigital(8, 0, getCanalLinked(0));
  EXPECT_EQ(pCurrentDopp[0]->gate, 8);
  EXPECT_EQ(pCurrentDopp[1]->gate, 8);
  size_t sent = 0;
  for (const auto& e : board().log().entries())
    if (e.kind == "frame" && e.b == CMD_WINDOW) {
      EXPECT_EQ(e.a, 0x00u);
      EXPECT_EQ(e.c, 8u);
      ++sent;
    }
  EXPECT_GE(sent, 1u);  // a slow answer may have the frame sent again
}

TEST(GapUnits, MillimetresToStepsAndBack) {
  EXPECT_EQ(gapStepsOfMillimetres(7.4, 0.75f), 10);
  EXPECT_EQ(gapStepsOfMillimetres(7.5, 0.75f), 10);
  EXPECT_EQ(gapStepsOfMillimetres(0.3, 0.75f), 0);
  EXPECT_DOUBLE_EQ(gapMillimetresOfSteps(10, 0.75f), 7.5);
  EXPECT_DOUBLE_EQ(gapMillimetresOfSteps(32, 0.75f), 24.0);
}

TEST_F(ControlDialogs, GapDialogShowsMillimetresAndAppliesStepsWithinTheLimits) {
  DoppGate& first = *pCurrentDopp[0];
  const float step = first.coefPtMM;
  ASSERT_GT(step, 0.0f);
  on_changeGap(nullptr, nullptr, nullptr);
  ASSERT_NE(ApWidget("Set_Gap_Depth"), nullptr);
  PtWidget_t* field = ApWidget("PtNumericFloatGap");
  EXPECT_NEAR(PtGetDouble(field, Pt_ARG_NUMERIC_MAX), 32 * step, 1e-4);
  EXPECT_NEAR(PtGetDouble(field, Pt_ARG_NUMERIC_MIN), step, 1e-4);
  EXPECT_NEAR(PtGetDouble(field, Pt_ARG_NUMERIC_VALUE), first.gap * step, 1e-4);
  const double mm = 10 * step;
  PtSetResource(field, Pt_ARG_NUMERIC_VALUE, &mm, 0);
  board().log().clear();
  on_SetGap(ApWidget("PtButtonOkSetGap"), nullptr, nullptr);
  EXPECT_EQ(ApWidget("Set_Gap_Depth"), nullptr);
  EXPECT_EQ(first.gap, 10);
  EXPECT_EQ(pCurrentDopp[1]->gap, 10);
  EXPECT_EQ(pCurrentDopp[1]->depth, first.depth + 10);
  EXPECT_GE(frames(CMD_GAP), 1u);

  // A first gate at the deepest the probe allows has no room for a gap.
  first.depth = uint8_t(getLimitDepthMax(0, CurrentParamSpectre.modeMValue[0], first.gate,
                                         getDeltaEmission(0, first.freqCode)));
  const DoppGate keep0 = first, keep1 = *pCurrentDopp[1];
  on_changeGap(nullptr, nullptr, nullptr);
  field = ApWidget("PtNumericFloatGap");
  const double more = 5 * step;
  PtSetResource(field, Pt_ARG_NUMERIC_VALUE, &more, 0);
  board().log().clear();
  on_SetGap(ApWidget("PtButtonOkSetGap"), nullptr, nullptr);
  EXPECT_NE(ApWidget("Set_Gap_Depth"), nullptr);
  EXPECT_EQ(first.gap, keep0.gap);
  EXPECT_EQ(pCurrentDopp[1]->depth, keep1.depth);
  EXPECT_EQ(frames(CMD_GAP), 0u);
  on_SetGap(ApWidget("PtButtonCancelSetGap"), nullptr, nullptr);
  EXPECT_EQ(ApWidget("Set_Gap_Depth"), nullptr);
  EXPECT_EQ(flag_window, 0);
}

}  // namespace
