// The display controls of the monitoring window as plain rules: sweep
// speed, sign, baseline step, velocity cursor texts and heights, the
// time axis, and the alarm switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "common/processing/velocity.h"
#include "common/records/gate_records.h"
#include "devlib/board_tables.h"
#include "common/display/transfer_tables.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/controls/palette_controls.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/labels/time_axis.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"
#include "monitor/state/replay_state.h"
#include "monitor/tests/saved_globals.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "platform/gui/photon.h"

namespace {

TEST(SweepSpeed, CyclesOneTwoFourEightAndAnythingElseToOne) {
  struct Case { int from, to; } cases[] = {{1, 2}, {2, 4}, {4, 8}, {8, 1}, {3, 1}, {0, 1}, {16, 1}};
  for (const Case& c : cases) EXPECT_EQ(nextSweepSpeed(c.from), c.to) << c.from;
}

TEST(SweepSpeed, TheStepSetsEveryGateAndTheCommonSpeedWhileLive) {
  clearSpectrePaneArrays();  // no panes: the axis has no labels to write
  transfertDefaultDopp();
  loadDefaultParameters(4);
  num_spectre_actif = 0;
  fftStarted = 1;
  flag_event = 0;
  pCurrentDopp[0]->speed = 3;  // a stored speed outside the cycle
  changeSpeedDopp();
  EXPECT_EQ(speedDopp, 1);
  for (int expected : {2, 4, 8, 1}) {
    changeSpeedDopp();
    EXPECT_EQ(speedDopp, expected);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(pCurrentDopp[g]->speed, expected) << g;
  }
  flag_event = 1;  // an event is shown: the speed stays
  changeSpeedDopp();
  EXPECT_EQ(speedDopp, 1);
  flag_event = 0;
  fftStarted = 0;
}

// Stopped at the last page of a recording, a wider page starts earlier so as
// to end with the recording: the position moves with the page drawn, so the
// time axis reads the page (it read 4 s past the recording's end).
TEST(SweepSpeed, AWiderLastPageOfAStoppedRecordingEndsWithTheRecording) {
  monitor_test::SavedGlobals saved;
  saved.keep(speedDopp, nb_col_env, num_last_colonne, val_time_current, num_col_aff);
  saved.set(fftStarted, 0);
  saved.set(fftTimerStarted, 0);
  saved.set(flag_monitoring, 1);
  saved.set(flag_event, 0);
  saved.set(trend_flag, 0);
  saved.set(raw_w, 800);
  clearSpectrePaneArrays();
  transfertDefaultDopp();
  loadDefaultParameters(4);
  num_spectre_actif = 0;
  struct Case {
    long recorded;     // columns
    int firstColumn;   // of the recording in the ordered ring
    double pageStart;  // seconds, at speed 2
  };
  for (const Case& c : {Case{2920, kRingLength - 2920, 6.6}, Case{30000, 0, 142.0}}) {
    nb_col_env = c.recorded;
    num_last_colonne = c.firstColumn;
    for (DoppGate* d : pCurrentDopp) d->speed = 1;
    speedDopp = 1;
    num_col_aff = kRingLength - 800;
    val_time_current = (c.recorded <= kRingLength ? kRingLength : c.recorded) - 800;
    changeSpeedDopp();
    ASSERT_EQ(speedDopp, 2);
    EXPECT_EQ(num_col_aff, kRingLength - 1600) << c.recorded;
    EXPECT_EQ(getNumColAff(val_time_current), num_col_aff) << c.recorded;
    EXPECT_NEAR(timeAxisStart(), c.pageStart, 1e-9) << c.recorded;
  }
}

TEST(Gain, TheActiveGatesDisplayTableFollowsItsGainWithinZeroTo32) {
  clearSpectrePaneArrays();
  transfertDefaultDopp();
  loadDefaultParameters(4);
  num_spectre_actif = 1;
  CurrentParamSpectre.threshold = 20;
  changeGain(40);
  EXPECT_EQ(pCurrentDopp[1]->gain, 32);
  uint8_t expected[256];
  setParamAffineSpectre(expected, 32, 20);
  EXPECT_EQ(0, std::memcmp(expected, tableaffine + 256, 256));
  changeGain(-3);
  EXPECT_EQ(pCurrentDopp[1]->gain, 0);
  EXPECT_EQ(pCurrentDopp[0]->gain, 12);  // the other gate keeps its own
  num_spectre_actif = 0;
}

TEST(SignRedo, TheSignFlipsExceptForTOAndSuprasternalProbes) {
  transfertDefaultDopp();
  loadDefaultParameters(1);
  num_spectre_actif = 0;
  pCurrentDopp[0]->signe = 0;
  changeSigne();
  EXPECT_EQ(pCurrentDopp[0]->signe, 1);
  changeSigne();
  EXPECT_EQ(pCurrentDopp[0]->signe, 0);
  for (int type : {11, 15}) {
    pCurrentDopp[0]->probeType = uint8_t(type);
    changeSigne();
    EXPECT_EQ(pCurrentDopp[0]->signe, 0) << type;
  }
}

TEST(Baseline, StepsBy16AndWrapsFrom112ToZeroWithTheCursor) {
  struct Case { int baseline, slider; BaselineStep next; } cases[] = {
      {0, 40, {16, 56}}, {96, 100, {112, 116}}, {112, 120, {0, 8}}, {112, 50, {0, -62}}};
  for (const Case& c : cases) {
    const BaselineStep s = baselineStepUp(c.baseline, c.slider);
    EXPECT_EQ(s.baseline, c.next.baseline) << c.baseline;
    EXPECT_EQ(s.slider, c.next.slider) << c.baseline;
  }
}

class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(tab_resol), std::end(tab_resol), savedResol_);
    std::copy(std::begin(tab_PRF), std::end(tab_PRF), savedPRF_);
    std::copy(std::begin(tab_SR), std::end(tab_SR), savedSR_);
    initTabResolution(0);
    saved_ = pCurrentDopp[0];
    gate_ = DoppGate{};
    gate_.probeType = 3;
    gate_.resolution = 3;
    gate_.baseline = 32;
    gate_.frequency = 2.0f;
    pCurrentDopp[0] = &gate_;
  }
  // The older board's tables stay in force for every later test otherwise.
  void TearDown() override {
    pCurrentDopp[0] = saved_;
    std::copy(std::begin(savedResol_), std::end(savedResol_), tab_resol);
    std::copy(std::begin(savedPRF_), std::end(savedPRF_), tab_PRF);
    std::copy(std::begin(savedSR_), std::end(savedSR_), tab_SR);
  }
  std::string text(int value) {
    char t[32];
    cursorSpeedText(0, value, t, sizeof t);
    return t;
  }
  DoppGate gate_{};
  DoppGate* saved_ = nullptr;
  float savedResol_[NB_RESOLUTION];
  int32_t savedPRF_[NB_RESOLUTION], savedSR_[NB_RESOLUTION];
};

TEST_F(Cursor, TextsInKilohertzAndInCentimetresPerSecond) {
  const float bins = 2.0f * calculResolution(3);
  gate_.scaleUnit = 0;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%1.1f", 48 * bins / 1000.0f);
  EXPECT_EQ(text(80), expected);
  EXPECT_EQ(text(32), "0.0");
  gate_.scaleUnit = 2;
  for (int angle : {0, 30, 90}) {
    gate_.angle = uint8_t(angle);
    std::snprintf(expected, sizeof expected, "%1.0f", 48 * dopplerVelocity(bins, 1.0f, 2.0f, float(angle)));
    EXPECT_EQ(text(80), expected) << angle;
  }
  // 90 degrees leaves the velocity uncorrected, as 0 does.
  gate_.angle = 0;
  const std::string atZero = text(80);
  gate_.angle = 90;
  EXPECT_EQ(text(80), atZero);
  gate_.angle = 30;
  EXPECT_NE(text(80), atZero);
}

TEST(CursorDrag, LineHeightToSliderValueInBothLayouts) {
  struct Case { int rawTop, lineTop, layout, value; } cases[] = {
      {28, 28 + 256, 1, 0},  {28, 28, 1, 127}, {28, 28 + 128, 1, 64}, {28, 28 + 300, 1, 0},
      {24, 24 + 128, 3, 0},  {24, 24, 3, 127}, {24, 24 + 64, 2, 64},  {24, 10, 3, 127},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cursorValueAtHeight(c.rawTop, c.lineTop, c.layout), c.value) << c.lineTop << " layout " << c.layout;
}

TEST(TimeAxis, LabelsReadTheColumnsTimeAtEverySpeed) {
  // 100 pixel columns are 100 x speed columns of 5 ms.
  struct Case { double start; int pixel, speed; double seconds; } cases[] = {
      {0, 100, 1, 0.5}, {0, 800, 1, 4.0}, {0, 100, 2, 1.0}, {0, 100, 4, 2.0}, {0, 800, 8, 32.0}, {10, 111, 1, 10.555},
  };
  for (const Case& c : cases) EXPECT_NEAR(timeAxisAt(c.start, c.pixel, c.speed), c.seconds, 1e-9);
  // The labels spread evenly over the spectrum: nine over 800 pixels, four over 334.
  EXPECT_DOUBLE_EQ(timeAxisLabelPixel(1, 9, 800), 100.0);
  EXPECT_DOUBLE_EQ(timeAxisLabelPixel(8, 9, 800), 800.0);
  EXPECT_NEAR(timeAxisLabelPixel(1, 4, 334), 111.33, 0.01);
  EXPECT_DOUBLE_EQ(timeAxisLabelPixel(3, 4, 334), 334.0);
}

// Axis labels half a second apart read apart past a minute too, and a
// tenth is never lost to the floating point (58.3 s is not 58.2999).
TEST(TimeAxis, LabelTextsKeepTheirTenths) {
  struct Case { double seconds; const char* text; } cases[] = {
      {0, "0s"},          {-3, "0s"},          {12.5, "12,5s"},   {58.3, "58,3s"},      {59.5, "59,5s"},
      {60, "01:00"},      {66, "01:06"},       {66.5, "01:06,5"}, {3725, "01:02:05"}, {3725.5, "01:02:05,5"},
      {65.8333, "01:05,8"},
  };
  for (const Case& c : cases) {
    char text[32];
    formatAxisTime(text, sizeof text, c.seconds);
    EXPECT_STREQ(text, c.text) << c.seconds;
  }
  // Nine labels over 800 pixels at speed 1 from 01:06: each its own text.
  std::set<std::string> seen;
  for (int i = 0; i < 9; ++i) {
    char text[32];
    formatAxisTime(text, sizeof text, timeAxisAt(66, timeAxisLabelPixel(i, 9, 800), 1));
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 9u);
}

// Live, the axis reads the acquisition's time, recording or not: the ring's
// page position stays at its end once the ring is full (58,3s for a minute
// and more of set-up).
TEST(TimeAxis, LiveAxisStartsAtTheAcquisitionsTime) {
  const int keptMonitoring = flag_monitoring, keptFft = fftStarted, keptAff = num_col_aff;
  const long keptTime = val_time_current;
  struct Case { int recording; long time; int colAff; double start; } cases[] = {
      {0, 30000, 12000 - 334, 150.0}, {1, 30000, 12000 - 334, 150.0}, {0, 2000, 2000, 10.0}};
  fftStarted = 1;
  for (const Case& c : cases) {
    flag_monitoring = c.recording;
    val_time_current = c.time;
    num_col_aff = c.colAff;
    EXPECT_DOUBLE_EQ(timeAxisStart(), c.start) << c.recording << " " << c.time;
  }
  flag_monitoring = keptMonitoring;
  fftStarted = keptFft;
  num_col_aff = keptAff;
  val_time_current = keptTime;
}

class Alarm : public ::testing::Test {
 protected:
  void SetUp() override {
    monitor_test::initHeadlessGui();
    window_ = monitor_test::openTestMonitoringWindow();
    toggle_ = PtCreateWidget(PtToggleButton, window_, 0, nullptr);
    button_ = PtCreateWidget(PtButton, window_, 0, nullptr);
    flag_alarm = 0;
  }
  void TearDown() override {
    PtDestroyWidget(window_);
    flag_monitoring = 0;
    fftStarted = 0;
    flag_alarm = 0;
  }
  PtWidget_t* window_ = nullptr;
  PtWidget_t* toggle_ = nullptr;
  PtWidget_t* button_ = nullptr;
};

TEST_F(Alarm, ClicksActOnlyWhileRecordingLive) {
  struct State { int recording, live; bool acts; } states[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
  for (const State& s : states) {
    flag_monitoring = s.recording;
    fftStarted = s.live;
    flag_alarm = 0;
    on_activateAlarm(button_, nullptr, nullptr);
    EXPECT_EQ(flag_alarm, s.acts ? 1 : 0) << s.recording << s.live;
    PtSetResource(toggle_, Pt_ARG_FLAGS, Pt_SET, Pt_SET);
    flag_alarm = 0;
    on_activateAlarm(toggle_, nullptr, nullptr);
    EXPECT_EQ(flag_alarm, s.acts ? 1 : 0) << "toggle " << s.recording << s.live;
  }
  // The indicator switches back off; the toggle follows its own state.
  on_activateAlarm(button_, nullptr, nullptr);
  EXPECT_EQ(flag_alarm, 0);
  PtSetResource(toggle_, Pt_ARG_FLAGS, 0L, Pt_SET);
  flag_alarm = 1;
  on_activateAlarm(toggle_, nullptr, nullptr);
  EXPECT_EQ(flag_alarm, 0);
}

}  // namespace
