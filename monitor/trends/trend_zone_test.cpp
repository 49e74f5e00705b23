// The trend zone: live and frozen zoom, the two cursors, the clock and the
// clicks on the zoom.
#include "monitor/trends/trend_zone.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "monitor/processing/monitor_processing.h"
#include "monitor/trends/trend_fixture.h"
#include "monitor/window/archive_presentation.h"
#include "platform/gui/gui_driver.h"
#include "platform/gui/pt_trend.h"

namespace {

using trend_test::passedColumns;

class TrendZone : public trend_test::TrendZoneTest {};

// The window's trend and scale widgets are forgotten with the window:
// a later redraw finds none of them instead of freed memory.
TEST_F(TrendZone, ClosedWindowLeavesNoWidgetTablePointingIntoIt) {
  ASSERT_NE(ptTrendIndex[0], nullptr);
  ASSERT_NE(ptLabelTrendIndexScale[0], nullptr);
  PtDestroyWidget(window_);
  window_ = nullptr;
  for (PtWidget_t** table : {ptTrendIndex, ptTrendZoom, ptNumericFloatIndex})
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table[i], nullptr) << i;
  for (PtWidget_t* w : ptLabelTrendIndexScale) EXPECT_EQ(w, nullptr);
}

TEST_F(TrendZone, LiveZoomOfTwentySecondsIsFortyZerosThenTheStoredSeconds) {
  fftStarted = 1;
  useSlot(0, 0, 0, 0, 255);
  trend_time = 20;
  for (int i = 0; i < 20; ++i) tab_trend[0][i] = float(100 + i);
  nb_col_env = 20 * 200;
  num_colonne = 4000;
  redrawTrendZone();
  short points[60];
  liveZoomPoints(0, 0, points);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(points[i], 0) << i;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(points[40 + i], 100 + i) << i;
  EXPECT_EQ(PtTrendCount(ptTrendZoom[0]), 60);
  // A slot not in use is only reset.
  EXPECT_EQ(PtTrendCount(ptTrendZoom[1]), 0);
  // Live, no column is analysed again.
  EXPECT_TRUE(passedColumns().empty());
}

TEST_F(TrendZone, LiveZoomOfAStoredMinuteReadsItsSeconds) {
  useSlot(2, 1, 0, 0, 510);
  trend_time = 200;
  for (int i = 0; i < 200; ++i) tab_trend[2][i] = float(2 * i);
  short points[60];
  liveZoomPoints(2, 100, points);
  EXPECT_EQ(points[0], 100);
  EXPECT_EQ(points[59], 159);
}

// The frozen zoom analyses the ring once, from its first valid column, its
// beats started afresh there (a priming pass over the ring's first half made
// the walk jump back to the first column with the state of the half's end).
TEST_F(TrendZone, FrozenZoomAnalysesTheWholeRingOnceFromItsFirstColumn) {
  struct Case {
    int first;
    int shown;
  };
  for (const Case& c : {Case{0, 59}, Case{2000, 49}}) {
    passedColumns().clear();
    num_last_colonne = c.first;
    useSlot(0, 0, 0, 0, 255);
    gateProcessing[0].result.counter = 77;
    gateProcessing[0].result.firstBeat = 1;
    drawTrendZoom(0);
    const std::vector<int>& cols = passedColumns();
    ASSERT_EQ(int(cols.size()), 12000 - c.first) << c.first;
    for (int i = 0; i < 12000 - c.first; ++i) ASSERT_EQ(cols[i], c.first + i);
    EXPECT_EQ(gateProcessing[0].result.counter, 0);
    EXPECT_EQ(gateProcessing[0].result.firstBeat, 0);
    EXPECT_EQ(PtTrendCount(ptTrendZoom[0]), c.shown) << c.first;
    // Every slot gets its list, in use or not (zeros).
    EXPECT_EQ(PtTrendCount(ptTrendZoom[3]), c.shown);
  }
}

TEST_F(TrendZone, ZoomCursorSpansThePageShown) {
  struct Case {
    int colAff, speed, width, first, end;
  };
  for (const Case& c : {Case{-1, 1, 334, 292, 299}, Case{0, 1, 334, 1, 8}, Case{4000, 2, 800, 100, 140},
                        Case{11900, 1, 334, 292, 299}}) {
    num_col_aff = c.colAff;
    speedDopp = c.speed;
    raw_w = c.width;
    int a = 0, b = 0;
    zoomCursorSpan(a, b);
    EXPECT_EQ(a, c.first) << c.colAff;
    EXPECT_EQ(b, c.end) << c.colAff;
  }
  // A stopped 14,6 s recording lies at the ring's end and its zoom starts
  // with it: its last page, 10,6 s to 14,6 s, not the ring's last 4 s.
  saved_.set(nb_col_env, 2920);
  saved_.set(num_last_colonne, kRingLength - 2920);
  num_col_aff = kRingLength - 800;
  speedDopp = 1;
  raw_w = 800;
  int a = 0, b = 0;
  zoomCursorSpan(a, b);
  EXPECT_EQ(a, 2120 / 40);
  EXPECT_EQ(b, 2920 / 40);
  num_col_aff = -1;
  moveCursorZoom();
  EXPECT_EQ(PtTrendCount(ApWidget("PtTrendCursorZoom")), 300);
}

TEST_F(TrendZone, TimeCursorAndClockFollowTheDisplayedColumn) {
  trend_time = 300;
  nb_col_env = 60000;
  real_time_start = 235930;
  val_time_current = 12000;
  moveCursorTrend();
  EXPECT_EQ(current_time_monit, 30);
  EXPECT_EQ(PtTrendCount(ApWidget("PtTrendCursor")), 300);
  EXPECT_EQ(PtGetLong(ApWidget("PtClockTimeMonit"), Pt_ARG_CLOCK_TIME), 30);
  // The clock option off: the cover lies over the clock, the time still follows.
  flag_time = 0;
  val_time_current = 24000;
  moveCursorTrend();
  EXPECT_EQ(current_time_monit, 130);
  EXPECT_EQ(PtWidgetBrotherInFront(ApWidget("PtLabelHideClock")), nullptr);
  EXPECT_EQ(PtGetLong(ApWidget("PtClockTimeMonit"), Pt_ARG_CLOCK_TIME), 30);
}

// The current-time label, the time cursor and the clock read the recording's
// own time: a stopped (or replayed) recording shorter than the ring lies at
// the ring's end, from num_last_colonne on, a longer or live one keeps its
// columns.
TEST_F(TrendZone, CurrentTimeCursorAndClockReadTheRecordingsOwnTime) {
  struct Case {
    int live, replaying;
    long recorded, firstColumn, shown;
    const char* label;
    int clock;
    int cursorSecond;  // first point of the time cursor set
  };
  const long keepEnv = nb_col_env, keepShown = val_time_current;
  const int keepStart = real_time_start;
  const long keepTrend = trend_time;
  constexpr short kCursorOn = 1000;
  real_time_start = 100000;
  for (const Case& c : {Case{0, 0, 5600, 6400, 6400 + 2520, "12,6s", 100012, 12},
                        Case{0, 1, 5600, 6400, 6400 + 4100, "20,5s", 100020, 20},
                        Case{0, 0, 5600, 6400, 12000 - 334, "26,3s", 100026, 26},
                        Case{0, 0, 60000, 0, 24000, "02:00", 100200, 120},
                        Case{1, 0, 5600, 0, 2520, "12,6s", 100012, 12}}) {
    fftStarted = c.live;
    fftTimerStarted = c.replaying;
    nb_col_env = c.recorded;
    num_last_colonne = int(c.firstColumn);
    trend_time = c.recorded / 200;
    val_time_current = c.shown;
    nb_col_env = c.recorded;
    displayCurrentTrendData();
    EXPECT_EQ(td::get("PtLabelCurrentTime", "text_string"), c.label) << c.shown;
    EXPECT_EQ(current_time_monit, c.clock) << c.shown;
    PtWidget_t* cursor = ApWidget("PtTrendCursor");
    const int n = int(trend_time);
    ASSERT_EQ(PtTrendCount(cursor), n) << c.shown;
    const short* points = nullptr;
    PtGetResource(cursor, Pt_ARG_TREND_DATA, &points, 0);
    ASSERT_NE(points, nullptr);
    const int first = int(std::find(points, points + n, kCursorOn) - points);
    EXPECT_EQ(first, c.cursorSecond) << c.shown;
  }
  fftStarted = 0;
  fftTimerStarted = 0;
  nb_col_env = keepEnv;
  val_time_current = keepShown;
  real_time_start = keepStart;
  trend_time = keepTrend;
  num_last_colonne = 0;
}

TEST_F(TrendZone, RealTimeClockPassesMidnight) {
  EXPECT_EQ(getRealTimeClock(235930, 12000), 30);
  EXPECT_EQ(getRealTimeClock(120000, 0), 120000);
  EXPECT_EQ(getRealTimeClock(95959, 200), 100000);
  EXPECT_EQ(getRealTimeClock(0, 4320000), 60000);
}

TEST_F(TrendZone, ASingleClickOnTheZoomMovesTheDisplayADoubleClickDoesNot) {
  nb_col_env = 60000;
  nb_buffer_file = 10;
  num_last_colonne = 0;
  trend_flag = 0;
  val_time_current = 59000;
  PtWidget_t* zoom = ApWidget("PtTrendZoom0");
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.subtype = Ph_EV_RELEASE_REAL;
  short gx = 0, gy = 0;
  PtGetAbsPosition(ApWidget("PtGroupTrendZoom"), &gx, &gy);
  ev.data.ptr.pos = PhPoint_t{short(gx + 150), short(gy + 50)};
  ev.data.ptr.click_count = 2;
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
  EXPECT_EQ(on_pointingCursorZoom(zoom, nullptr, &info), Pt_CONTINUE);
  EXPECT_EQ(val_time_current, 59000);
  fftStarted = 1;
  ev.data.ptr.click_count = 1;
  EXPECT_EQ(on_pointingCursorZoom(zoom, nullptr, &info), Pt_CONSUME);
  EXPECT_EQ(val_time_current, 59000);
  fftStarted = 0;
  // Half way along the zoom: 30 s before its right edge, the end of the recording.
  gotoPointingTimeZoom(gx + 150);
  EXPECT_EQ(val_time_current, 54000);
  EXPECT_EQ(num_col_aff, 6000);
}

// A click the zoom cannot take (live, nothing recorded, a dialog open) is
// consumed and moves nothing; a click it takes goes on to other handlers.
TEST_F(TrendZone, AClickTheZoomRefusesIsConsumed) {
  struct Case {
    int live, recording, dialog;
    int result;
  };
  nb_col_env = 60000;
  nb_buffer_file = 10;
  num_last_colonne = 0;
  trend_flag = 0;
  PtWidget_t* zoom = ApWidget("PtTrendZoom0");
  short gx = 0, gy = 0;
  PtGetAbsPosition(ApWidget("PtGroupTrendZoom"), &gx, &gy);
  PhEvent_t ev{};
  ev.type = Ph_EV_BUT_RELEASE;
  ev.subtype = Ph_EV_RELEASE_REAL;
  ev.data.ptr.pos = PhPoint_t{short(gx + 150), short(gy + 50)};
  ev.data.ptr.click_count = 1;
  PtCallbackInfo_t info{Pt_CB_RAW, 0, &ev, nullptr};
  for (const Case& c : {Case{1, 1, 0, Pt_CONSUME}, Case{0, 0, 0, Pt_CONSUME}, Case{0, 1, 1, Pt_CONSUME},
                        Case{0, 1, 0, Pt_CONTINUE}}) {
    fftStarted = c.live;
    flag_monitoring = c.recording;
    flag_window = c.dialog;
    val_time_current = 59000;
    EXPECT_EQ(on_pointingCursorZoom(zoom, nullptr, &info), c.result) << c.live << c.recording << c.dialog;
    EXPECT_EQ(val_time_current, c.result == Pt_CONSUME ? 59000 : 54000) << c.live << c.recording << c.dialog;
  }
  fftStarted = 0;
  flag_window = 0;
}

}  // namespace
