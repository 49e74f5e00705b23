#include "monitor/display/spectre_draw.h"
#include "monitor/state/replay_state.h"

#include <gtest/gtest.h>

#include "common/display/palette.h"
#include "common/display/recording_sink.h"
#include "common/display/spectre_image.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/rings.h"
#include "monitor/state/start_globals.h"
#include "monitor/tests/saved_globals.h"

namespace {

using display::DrawCall;
using display::DrawPoint;

class DrawPath : public ::testing::Test {
 protected:
  void SetUp() override {
    layoutColumnRings();
    saved_.keep(CurrentParamSpectre, mode_widget, pane_w, pane_h, raw_w, init_raw_w, init_raw_h, speedDopp,
                pos_col_aff, fftTimerStarted, flag_event, flag_resol_monit_OK, resol_M1);
    createBuffImageDraw(800);
    for (int g = 0; g < 4; ++g) {
      gates[g] = DoppGate{};
      gates[g].probeType = 1;
      gates[g].baseline = 32;
      gates[g].freqCode = 2;
      saved[g] = pCurrentDopp[g];
      pCurrentDopp[g] = &gates[g];
    }
    initStructParamSpectre(CurrentParamSpectre);
    CurrentParamSpectre.showForward = 1;
    mode_widget = 1;
    setWidgetDim(1);
    speedDopp = 1;
    pos_col_aff = 0;
    fftTimerStarted = 0;
    flag_event = 0;
    flag_resol_monit_OK = 1;
    for (auto& r : resol_M1) r = 0;
  }
  void TearDown() override {
    for (int g = 0; g < 4; ++g) pCurrentDopp[g] = saved[g];
    destroyBuffImageDraw();
    for (int i = 0; i < 1000; ++i) tab_event[i] = nullptr;
    nb_event = 0;
    saved_.restore();
  }
  DoppGate gates[4];
  DoppGate* saved[4];
  monitor_test::SavedGlobals saved_;
  display::RecordingSink sink;
  display::ScopedDrawSink scoped{sink};
};

TEST_F(DrawPath, LiveSweepAdvancesOnePixelEverySpeedDoppColumns) {
  speedDopp = 3;
  for (int c = 0; c < 9; ++c) drawSpectreInCanvas(c, 0, {45, 28});
  auto images = sink.images();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].x1, 45);
  EXPECT_EQ(images[1].x1, 46);
  EXPECT_EQ(images[2].x1, 47);
  EXPECT_EQ(images[2].y2, 256);
  EXPECT_EQ(pos_col_aff, 3);
  // Other gates draw at the sweep position without moving it.
  drawSpectreInCanvas(9, 1, {45, 28});
  EXPECT_EQ(sink.images().back().x1, 48);
  EXPECT_EQ(pos_col_aff, 3);
}

TEST_F(DrawPath, LiveSweepWrapsAtThePaneEdge) {
  mode_widget = 3;
  setWidgetDim(3);
  pos_col_aff = 334;
  drawSpectreInCanvas(100, 0, {32, 24});
  drawSpectreInCanvas(101, 0, {32, 24});
  auto images = sink.images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].x1, 32 + 334);
  EXPECT_EQ(images[1].x1, 32);
  EXPECT_EQ(images[1].y2, 128);
}

TEST_F(DrawPath, LiveSweepDrawsTheColumnsBeatMarkers) {
  ColonneSpectre& col = *tab_ech_FFT[20];
  col.w(colw::kFwdBeatFlag) = 1;
  col.w(colw::kFwdSysDist) = 5;
  drawSpectreInCanvas(20, 0, {0, 0});
  bool red = false;
  for (const DrawCall& l : sink.lines()) red |= l.colour == getColorRed();
  EXPECT_TRUE(red);
  col.w(colw::kFwdBeatFlag) = 0;
}

// Drawing held past one catch-up (a dialog open for seconds): the next draw
// draws the whole sweep again as it stands, each column at its place and the
// beat marked while the drawing was held with its marker, the sweep's head
// where it was. Before, only the newest column was drawn and the beat stayed
// unmarked until the sweep came round.
TEST_F(DrawPath, DrawingHeldPastACatchUpDrawsTheWholeSweepWithItsMarkers) {
  saved_.keep(num_col_aff_acq, bufferFill);
  mode_widget = 3;
  setWidgetDim(3);  // small panes: raw_w + 1 places
  bufferFill = 1;
  const DrawPoint canvas{32, 24};
  num_col_aff_acq = 1000;
  drawLiveColumnsInCanvas(0, canvas);
  num_col_aff_acq = 1001;
  sink.calls.clear();
  drawLiveColumnsInCanvas(0, canvas);
  ASSERT_EQ(sink.images().size(), 1u) << "one new column, one pixel column";
  const int head = pos_col_aff, places = raw_w + 1;

  ColonneSpectre& flagged = *tab_ech_FFT[1400];
  flagged.w(colw::kFwdBeatFlag) = 1;
  flagged.w(colw::kFwdSysDist) = 30;
  num_col_aff_acq = 1501;  // 500 columns held back
  sink.calls.clear();
  drawLiveColumnsInCanvas(0, canvas);
  flagged.w(colw::kFwdBeatFlag) = 0;
  EXPECT_EQ(int(sink.images().size()), places) << "the whole sweep";
  EXPECT_EQ(pos_col_aff, head);
  // Column 1501 lands just before the head, 1400 a hundred and one places
  // earlier, and its systole's arrow 30 places before that.
  const int arrowX = canvas.x + ((head - 1 - 101 - 30) % places + places) % places;
  bool marked = false;
  for (const DrawCall& l : sink.lines()) marked |= l.colour == getColorRed() && l.x1 == arrowX && l.x2 == arrowX;
  EXPECT_TRUE(marked) << "no marker at x " << arrowX;
}

TEST_F(DrawPath, FrozenPageIsTheClampedLastPage) {
  speedDopp = 2;
  EXPECT_EQ(displayData(-1, 2, {45, 28}), 12000 - 1600);
  ASSERT_FALSE(sink.calls.empty());
  EXPECT_EQ(sink.calls[0].kind, DrawCall::Palette);
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x2, 800);
  EXPECT_EQ(images[0].y2, 256);
  EXPECT_EQ(displayData(20000, 2, {45, 28}), 12000 - 1600);
  EXPECT_EQ(displayData(100, 2, {45, 28}), 100);
}

TEST_F(DrawPath, FrozenPageMarksResolutionChanges) {
  for (int k = 0; k < 800; ++k) bufferOrder[3 * kRingLength + k]->w(colw::kResolution) = k < 300 ? 4 : 5;
  displayData(0, 3, {0, 0});
  int marks = 0;
  for (const DrawCall& l : sink.lines()) marks += l.colour == 0xFEFEFE && l.width == 1;
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(resol_M1[3], 5);
  for (int k = 0; k < 800; ++k) bufferOrder[3 * kRingLength + k]->w(colw::kResolution) = 0;
}

TEST_F(DrawPath, EventWindowAndItsArrow) {
  flag_record_full_spectre = 0;
  EmboleEvent emb{};
  emb.side = 0;
  emb.openedAt = 5000;
  emb.columnsFollowed = 40;
  EventRecord ev{1, 5000, 0, &emb};
  tab_event[0] = &ev;
  nb_event = 1;
  num_current_event = 0;
  nb_col_env = 100000;
  flag_event = 1;  // as the event display leaves it
  speedDopp = 2;
  displayDataEvent(&ev, 0, 0, {45, 28});
  EXPECT_EQ(speedDopp, 2);  // drawing changes no setting: one column a pixel all the same
  auto images = sink.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x2, 800);
  // One yellow event arrow at the window's centre, 18 pixels above the image bottom.
  int arrows = 0;
  for (const DrawCall& l : sink.lines())
    if (l.colour == 0xFFFF00 && l.y2 - l.y1 == 12) {
      ++arrows;
      EXPECT_EQ(l.x1, 45 + 400);
      EXPECT_EQ(l.y1, 28 + 256 - 18 - 2);
    }
  EXPECT_EQ(arrows, 1);
  // The other unit's gate gets no arrow.
  sink.clear();
  displayDataEvent(&ev, 0, 2, {45, 28});
  for (const DrawCall& l : sink.lines()) EXPECT_NE(l.colour, 0xFFFF00u);
  flag_record_full_spectre = 1;
  speedDopp = 1;
}

}  // namespace
