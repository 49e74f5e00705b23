/*
 * Draws the one-minute zoom, its page cursor, the time cursor and the clock from the global
 * display state. redrawTrendZone works out the first column and drawTrendZoom splits on
 * fftStarted: live, it copies seconds already stored in tab_trend; frozen, it runs the analysis
 * again over the ring and takes one point a second. The cursors are placed from num_col_aff and
 * val_time_current. A click on the zoom goes the other way, turning its x into a new
 * val_time_current before scrollTrend. Positions are counted in columns, 200 to the second, and
 * change to seconds only for drawing.
 */
#include "monitor/trends/trend_zone.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/processing/beat_analysis.h"
#include "common/records/gate_records.h"
#include "monitor/state/archive_state.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/gate_globals.h"
#include "monitor/intake/column_processing.h"
#include "monitor/labels/clock_label.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/trends/click_events.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/state/trend_slots.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/pt_resources.h"
#include "platform/gui/pt_trend.h"

namespace {

// The 0.005f in getRealTimeClock is the same rate written as seconds per column; the two must
// change together.
constexpr int kColumnsPerSecond = 200;
constexpr int kZoomPoints = 60;
constexpr int kCursorPoints = 300;
// 300 cursor points of 40 columns make 12000 columns, or 60 s, so the page cursor covers the same
// minute as the 60 zoom points.
constexpr int kColumnsPerCursorPoint = 40;
constexpr short kCursorOn = 1000;

// The gates lie one after another in bufferOrder, kRingLength entries each. c is not checked, so
// it must lie from 0 to kRingLength - 1. The beat state in gateProcessing carries over from one
// call to the next, so columns have to come in rising order after a restart.
void programColumnPass(int c) {
  for (int g = 0; g < 4; ++g) {
    if (!pCurrentDopp[g] || pCurrentDopp[g]->probeType == 0) continue;
    ColonneSpectre* const* ring = &bufferOrder[g * kRingLength];
    if (ring[c] == nullptr) continue;
    GateSettings s = gateSettingsOf(*pCurrentDopp[g], g, nullptr);
    traitement(monitorProcessing, gateProcessing[g], s, ring, kRingLength, c, 1);
    traitement(monitorProcessing, gateProcessing[g], s, ring, kRingLength, c, -1);
  }
}

// Never null: setTrendColumnPass puts the program's own pass in place of nullptr, so
// processTrendColumn calls it without a test.
TrendColumnPass columnPass = programColumnPass;

// Reads what the last analysed column left behind, so it belongs after processTrendColumn. A slot
// not in use gives 0, which keeps the four lists of the frozen zoom the same length.
short slotPoint(int k) {
  const TrendIndex& s = TrendIndexList[k];
  if (s.inUse != 1) return 0;
  return short(normalizeTrendIndex(k, getIndiceTrend(s.num_spectre, s.entry, s.direction)));
}

}  // namespace

void setTrendColumnPass(TrendColumnPass pass) { columnPass = pass ? pass : programColumnPass; }

void processTrendColumn(int column) { columnPass(column); }

void redrawTrendZone() {
  const long env = nb_col_env;
  if (fftStarted == 1) {
    // Once the recording is longer than the ring, the zoom starts one ring length before its end;
    // until then num_colonne is taken off, so 4000 columns with num_colonne at 4000 start at 0.
    drawTrendZoom(env > kRingLength - 1 ? env - kRingLength : env - num_colonne);
  } else if (trend_flag == 0) {
    // A stopped recording of 2920 columns lies from ring column 9080 on, and 9080 + 2920 - 12000
    // gives 0, its own start. One of 60000 columns with num_last_colonne at 0 starts at 48000.
    drawTrendZoom(num_last_colonne + env - kRingLength);
    affSpeedTrend(env);
  } else {
    // Away from the end, the zoom starts at the buffer holding the displayed column. Buffers
    // advance by half a ring, while the labels take the column a full ring after that start.
    num_current_buffer = getRecupBuffer(int(val_time_current));
    drawTrendZoom(long(num_current_buffer) * kHalfRing);
    affSpeedTrend(long(num_current_buffer) * kHalfRing + kRingLength);
  }
  redrawTrendIndex();
  if (flag_embole == 1) redrawTrendEmbole();
}

// Gives 60 stored seconds from s when they all exist, otherwise the newest ones. With 200 s
// stored, s = 100 gives seconds 100 to 159, but s = 170 would run past the end and gives 140 to
// 199. With 20 s stored there are 40 zeros, then seconds 0 to 19.
void liveZoomPoints(int k, int s, short out[kZoomPoints]) {
  const long t = trend_time;
  const auto value = [&](long second) {
    // Seconds outside the stored array read as 0, so a negative s or one past the end never
    // indexes tab_trend.
    return second >= 0 && second < kTrendSeconds ? short(normalizeTrendIndex(k, tab_trend[k][second])) : short(0);
  };
  if (s + kZoomPoints - 1 < t) {
    for (int i = 0; i < kZoomPoints; ++i) out[i] = value(s + i);
    return;
  }
  // Fewer than a minute stored: the newest second is always the rightmost.
  const long stored = t < kZoomPoints ? t : kZoomPoints;
  const long zeros = kZoomPoints - stored;
  for (int i = 0; i < kZoomPoints; ++i) out[i] = i < zeros ? short(0) : value(t - stored + (i - zeros));
}

void drawTrendZoomAcquisition(int s) {
  short points[kZoomPoints];
  for (int k = 0; k < 4; ++k) {
    if (TrendIndexList[k].inUse != 1 || !ptTrendZoom[k]) continue;
    liveZoomPoints(k, s, points);
    PtTrendAppend(ptTrendZoom[k], points, kZoomPoints);
  }
}

void drawTrendZoom(long c) {
  const int s = int(c / kColumnsPerSecond);
  // All four curves are emptied before the live branch fills only the slots in use, so a slot just
  // freed does not keep its old curve.
  for (int k = 0; k < 4; ++k)
    if (ptTrendZoom[k]) PtTrendClear(ptTrendZoom[k]);
  if (fftStarted != 1) {
    // The frozen curves are taken from the ring itself and ignore c; only the emboli zoom uses the
    // second worked out from it.
    drawTrendZoomSpectrumFrozen();
    if (flag_embole == 1) scrollTrendEmboleZoom(s);
    return;
  }
  drawTrendZoomAcquisition(s);
}

void drawTrendZoomSpectrumFrozen() {
  for (int g = 0; g < 4; ++g) setIndices(g, num_filter);
  // The ring's beats from its first column, afresh: nothing before it is
  // loaded. (A pass over the ring's first half used to prime the analysis,
  // and the walk then jumped back to the first column with the beat state of
  // the half's end: the first beat after the jump took its period from a
  // column of the ring's other end.)
  const int n = num_last_colonne < 0 ? 0 : num_last_colonne;
  restartStoredBeats(n, n, processTrendColumn);
  short lists[4][kZoomPoints];
  int count = 0;
  for (int c = n; c < kRingLength; ++c) {
    processTrendColumn(c);
    // Every column is analysed but only whole seconds of the ring are kept. From column 2000 the
    // points fall at 2000, 2200 and so on to 11800, which makes 50, of which 49 are shown; from
    // column 0 it is 60 and 59.
    if (c % kColumnsPerSecond != 0 || count >= kZoomPoints) continue;
    for (int k = 0; k < 4; ++k) lists[k][count] = slotPoint(k);
    ++count;
  }
  // The first point is the analysis still settling: it is not shown.
  for (int k = 0; k < 4; ++k)
    if (ptTrendZoom[k] && count > 1) PtTrendAppend(ptTrendZoom[k], &lists[k][1], count - 1);
}

// The span is [a, b) in points of 40 columns. With column 4000 and a page of 2 * 800 columns it is
// 100 to 140. Near the end, column 11900 with a page of 334 would give 297, but top is 300 - 8, so
// a is drawn back to 292 and the page keeps its width. A num_col_aff of -1 means the last page.
void zoomCursorSpan(int& a, int& b) {
  const int page = speedDopp * raw_w;
  const int top = kCursorPoints - page / kColumnsPerCursorPoint;
  // The zoom of a stopped recording shorter than the ring starts at the
  // recording's first column, which lies further on in the ring.
  const int shown = num_col_aff == -1 ? -1 : int(recordingColumn(num_col_aff));
  a = shown == -1 ? top : shown / kColumnsPerCursorPoint;
  if (a < 1) a = 1;
  if (a > top) a = top;
  if (shown == -1) {
    b = kCursorPoints - 1;
  } else {
    b = (shown + page) / kColumnsPerCursorPoint;
    if (b > kCursorPoints - 1) b = kCursorPoints - 1;
  }
}

void moveCursorZoom() {
  int a = 0, b = 0;
  zoomCursorSpan(a, b);
  short points[kCursorPoints];
  for (int i = 0; i < kCursorPoints; ++i) points[i] = (i >= a && i < b) ? kCursorOn : 0;
  if (PtWidget_t* w = ApWidget("PtTrendCursorZoom")) {
    PtTrendClear(w);
    PtTrendAppend(w, points, kCursorPoints);
  }
}

// The time cursor has one point for every trend_speed seconds: 0 before the displayed second and
// kCursorOn from there on. The upper limit is applied after the lower one, so it wins when the
// recording is hardly longer than a page.
void moveCursorTrend() {
  const int speed = trend_speed > 0 ? trend_speed : 1;
  long n = trend_time / speed;
  if (n > kTrendSeconds) n = kTrendSeconds;
  const long column = recordingColumn(val_time_current);
  long t = column / kColumnsPerSecond;
  if (t < 1) t = 1;
  // The last second at which a whole page still fits before the end of the recording.
  const long last = (long(nb_col_env) - long(speedDopp) * raw_w) / kColumnsPerSecond;
  if (t > last) t = last;
  if (PtWidget_t* w = ApWidget("PtTrendCursor")) {
    std::vector<short> points(size_t(n > 0 ? n : 0));
    for (long i = 0; i < n; ++i) points[size_t(i)] = i < t / speed ? short(0) : kCursorOn;
    PtTrendClear(w);
    if (n > 0) PtTrendAppend(w, points.data(), int(n));
  }
  // The clock takes the column itself and not the limited t, so it shows the true time even where
  // the cursor is held back.
  current_time_monit = getRealTimeClock(real_time_start, column);
  setRealTimeClock(ApWidget("PtClockTimeMonit"), ApWidget("PtLabelHideClock"), current_time_monit);
}

// Splits HHMMSS, adds the columns as seconds and puts it together again. 95959 with 200 columns is
// 35999 + 1 = 36000 s, hence 100000. After midnight the leading zeros vanish: 235930 plus 60 s
// gives 30, meaning 00:00:30.
int getRealTimeClock(int start, long column) {
  const int hh = start / 10000, mm = (start % 10000) / 100, ss = start % 100;
  const float seconds = float(3600 * hh + 60 * mm + ss) + float(column) * 0.005f;
  int16_t hours = int16_t(seconds / 3600.0f);
  const float r = seconds - 3600.0f * hours;
  const int minutes = int(std::floor(r / 60.0f));
  const int secs = int(std::floor(r - 60.0f * minutes));
  // One day is taken off once, which is enough while the recording lasts less than 24 hours.
  if (hours >= 24) hours = int16_t(hours - 24);
  return hours * 10000 + minutes * 100 + secs;
}

void stopClockTimeMonit() {
  // The clock keeps the time it shows: the running clock becomes a fixed one.
  setClock(ApWidget("PtClockTimeMonit"), getTimeExam());
}

void showWindowLive() {
  PtWidget_t* clock = ApWidget("PtClockTimeMonit");
  PtWidget_t* cover = ApWidget("PtLabelHideClock");
  // A time of -1 makes the clock run again after stopClockTimeMonit or moveCursorTrend has fixed
  // it.
  if (clock) PtSetResource(clock, Pt_ARG_CLOCK_TIME, -1L, 0);
  if (!cover) return;
  if (flag_time == 0) PtWidgetToFront(cover);
  else PtWidgetToBack(cover);
}

void gotoPointingTimeZoom(int x) {
  flag_event = 0;
  const int b = getRecupBuffer(int(val_time_current));
  long end = long(b) * kHalfRing + kRingLength;
  // The right edge of the zoom cannot lie past the recording's end, so a buffer filled only in
  // part still maps clicks to recorded time.
  if (end > nb_col_env) end = nb_col_env;
  const long e = end / kColumnsPerSecond;
  short gx = 0, gy = 0;
  PtWidget_t* group = ApWidget("PtGroupTrendZoom");
  if (group) PtGetAbsPosition(group, &gx, &gy);
  const int d = x - gx;
  PhDim_t dim{kCursorPoints, 0};
  if (PtWidget_t* cursor = ApWidget("PtTrendCursorZoom")) PtWidgetDim(cursor, &dim);
  // A missing cursor widget or a width of 0 falls back to 300, which also keeps the division below
  // from dividing by zero.
  const int w = dim.w > 0 ? dim.w : kCursorPoints;
  // The click is measured back from the right edge e. With e = 300 s and a click at 150 of 300,
  // (150 - 300) * 60 / 300 is -30, so the display goes to second 270, column 54000. Multiplying
  // first keeps the integer division from dropping everything below a full width.
  val_time_current = displayColumn((e + ((d - w) * kZoomPoints) / w) * kColumnsPerSecond);
  scrollTrend();
}

int on_pointingCursorZoom(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // Live, with nothing recorded or under a dialog the click is no one's.
  if (fftStarted == 1 || flag_monitoring == 0 || flag_window == 1) return Pt_CONSUME;
  // The second release of a double click has a count of 2 and moves nothing, though it is still
  // passed on.
  if (cbinfo && isEndOfClick(cbinfo->event) && cbinfo->event->data.ptr.click_count == 1)
    gotoPointingTimeZoom(cbinfo->event->data.ptr.pos.x);
  return Pt_CONTINUE;
}
