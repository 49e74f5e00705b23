// The spectrum widgets' draw function on real panes: which gate a widget
// draws, and which of live column, frozen page and event window it shows.
#include <gtest/gtest.h>

#include <vector>

#include "common/display/recording_sink.h"
#include "monitor/state/replay_state.h"
#include "common/display/spectre_image.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/tests/gui_fixture.h"

namespace {

using display::DrawCall;

class SpectreWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    window = monitor_test::openTestMonitoringWindow();
    ASSERT_NE(window, nullptr);
    layoutColumnRings();
    createBuffImageDraw(800);
    for (int g = 0; g < 4; ++g) {
      saved[g] = pCurrentDopp[g];
      own[g] = DoppGate{};
      own[g].probeType = g == 3 ? 0 : 3;  // gate 3 unused
      own[g].depthGated = 1;
      own[g].freqCode = 2;
      own[g].baseline = 32;
      pCurrentDopp[g] = &own[g];
    }
    mode_widget = 3;
    setWidgetDim(3);
    setWidgetPresentation(8, 3);
    speedDopp = 1;
    pos_col_aff = 0;
    fftTimerStarted = 0;
    flag_event = 0;
    flag_window = 0;
  }
  void TearDown() override {
    fftStarted = 0;
    PtDestroyWidget(window);
    PtFlush();
    clearSpectrePaneArrays();
    destroyBuffImageDraw();
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved[g];
    flag_event = 0;
  }
  PhRect_t canvasOf(int g) {
    PhRect_t r;
    PtCalcCanvas(ptRawSpectre[g], &r);
    return r;
  }
  PtWidget_t* window = nullptr;
  DoppGate own[4];
  DoppGate* saved[4];
  display::RecordingSink sink;
};

TEST_F(SpectreWidgets, LiveDrawsTheNextColumnOfItsGateAtTheSweep) {
  fftStarted = 1;
  num_col_aff_acq = 7;
  pos_col_aff = 10;
  damage_spectre_ok[1] = 0;
  {
    display::ScopedDrawSink scoped(sink);
    rawDrawSpectre(ptRawSpectre[1], nullptr);
  }
  const auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x1, canvasOf(1).ul.x + 10);
  EXPECT_EQ(images[0].y1, canvasOf(1).ul.y);
  EXPECT_EQ(images[0].x2, 1);
  EXPECT_EQ(images[0].y2, 128);
  EXPECT_EQ(damage_spectre_ok[1], 1);
  EXPECT_EQ(pos_col_aff, 10);  // only gate 0 moves the sweep
  EXPECT_EQ(sink.calls.front().kind, DrawCall::Palette);
}

TEST_F(SpectreWidgets, StoppedShowsTheFrozenPage) {
  fftStarted = 0;
  num_col_aff = -1;
  {
    display::ScopedDrawSink scoped(sink);
    rawDrawSpectre(ptRawSpectre[2], nullptr);
  }
  const auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x1, canvasOf(2).ul.x);
  EXPECT_EQ(images[0].x2, raw_w);
}

TEST_F(SpectreWidgets, WidgetsOfNoGateInUseAndSuspendedEventsDrawNothing) {
  display::ScopedDrawSink scoped(sink);
  rawDrawSpectre(ptLabelSonde[0], nullptr);  // not a spectrum widget
  PtWidget_t* raw3 = ptRawSpectre[0];
  own[0].probeType = 0;                       // its gate no longer in use
  rawDrawSpectre(raw3, nullptr);
  own[0].probeType = 3;
  // An event recorded without full spectra, while a dialog holds the window.
  flag_event = 1;
  const int savedFull = flag_record_full_spectre;
  flag_record_full_spectre = 0;
  fftStarted = 1;
  flag_window = 1;
  rawDrawSpectre(ptRawSpectre[0], nullptr);
  flag_record_full_spectre = savedFull;
  EXPECT_TRUE(sink.images().empty());
  EXPECT_TRUE(sink.lines().empty());
}

TEST_F(SpectreWidgets, EachPulseDrawsOneColumnPerGateInUse) {
  fftStarted = 1;
  display::ScopedDrawSink scoped(sink);
  for (int c = 0; c < 3; ++c) {
    num_col_aff_acq = c;
    drawSpectreAcq();
    PtFlush();
  }
  const auto images = sink.images();
  ASSERT_EQ(images.size(), 3u * 3u);  // gates 0, 1 and 2; gate 3 has no probe
  // Gate 0 (drawn first) moves the sweep one pixel a column; the others follow it.
  EXPECT_EQ(images[0].x1, canvasOf(0).ul.x + 0);
  EXPECT_EQ(images[3].x1, canvasOf(0).ul.x + 1);
  EXPECT_EQ(images[6].x1, canvasOf(0).ul.x + 2);
  EXPECT_EQ(pos_col_aff, 3);
}

TEST_F(SpectreWidgets, ColumnsOfPulsesDrawnLateAreAllDrawnWhereTheyBelong) {
  fftStarted = 1;
  display::ScopedDrawSink scoped(sink);
  // After the first pulse the window is drawn at every third pulse only.
  for (int c = 0; c < 10; ++c) {
    num_col_aff_acq = c;
    drawSpectreAcq();
    if (c % 3 == 0) PtFlush();
  }
  auto images = sink.images();
  ASSERT_EQ(images.size(), 3u + 9u * 3u);
  images.erase(images.begin(), images.begin() + 3);
  // Per gate every column once, at the pixel it has when each pulse is drawn
  // at once: gate 0 at c, the gates drawn after it one pixel on.
  // Each flush draws gate 0's three columns, then gate 1's, then gate 2's.
  const int x0 = canvasOf(0).ul.x;
  std::vector<int> gate0, gate1;
  for (size_t i = 0; i < images.size(); i += 9) {
    for (size_t j = 0; j < 3; ++j) gate0.push_back(images[i + j].x1 - x0);
    for (size_t j = 3; j < 6; ++j) gate1.push_back(images[i + j].x1 - x0);
  }
  EXPECT_EQ(gate0, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(gate1, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(pos_col_aff, 10);
}

}  // namespace
