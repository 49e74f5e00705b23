// Trend graphs: a row of 16-bit points drawn left to right, `inc` pixels
// apart, scaled between the trend's minimum and maximum; values above the
// range are drawn on the top edge, below it on the bottom edge.
#include <algorithm>

#include "platform/gui/gui_internal.h"
#include "platform/gui/pg_draw.h"
#include "platform/gui/pt_trend.h"

using namespace gui;

namespace {

// Points are kept in the widget's own vector, oldest first; appending trims it to this capacity
// and marks the widget damaged, and drawing later scales what is left. Without a positive count
// resource the capacity follows the width: 300 pixels at a step of 2 give 151 points, whose 150
// segments span the field.
size_t capacity(PtWidget_t* w) {
  long count = resLong(w, Pt_ARG_TREND_COUNT, 0);
  if (count > 0) return size_t(count);
  long inc = std::max(1L, resLong(w, Pt_ARG_TREND_INC, 1));
  return size_t(w->area.size.w / inc + 1);
}

}  // namespace

namespace gui {

void trendAppend(PtWidget_t* w, const short* data, int n) {
  w->trend.insert(w->trend.end(), data, data + n);
  size_t cap = capacity(w);
  // Drops the oldest points: with room for 5, 4 held and 3 added, the first 2 go.
  if (w->trend.size() > cap) w->trend.erase(w->trend.begin(), w->trend.end() - long(cap));
  damageWidget(w);
}

void trendDraw(PtWidget_t* w) {
  PtSuperClassDraw(PtBasic, w, nullptr);
  int x0 = w->area.pos.x, y0 = w->area.pos.y, ww = w->area.size.w, hh = w->area.size.h;
  if (resLong(w, Pt_ARG_TREND_FLAGS, 0) & Pt_GRID) {
    PgSetStrokeColor(PgColor_t(resLong(w, Pt_ARG_GRID_COLOR, 0x404040)));
    for (int i = 1; i < 4; ++i) PgDrawILine(x0, y0 + hh * i / 4, x0 + ww - 1, y0 + hh * i / 4);
  }
  if (w->trend.empty()) return;
  long lo = resLong(w, Pt_ARG_TREND_MIN, 0), hi = resLong(w, Pt_ARG_TREND_MAX, 255);
  // Keeps the divisor below at 1 or more when the range is empty or reversed.
  if (hi <= lo) hi = lo + 1;
  long inc = std::max(1L, resLong(w, Pt_ARG_TREND_INC, 1));
  auto ypix = [&](short v) {
    // With a height of 101 and the range 0 to 255, 255 lands on the top row, 0 lies 100 rows lower
    // and 128 rounds to 50 rows above the bottom.
    double f = std::clamp(double(v - lo) / double(hi - lo), 0.0, 1.0);
    return y0 + hh - 1 - int(f * (hh - 1) + 0.5);
  };
  PgSetStrokeColor(PgColor_t(resLong(w, Pt_ARG_TREND_COLOR, 0x00FF00)));
  PgSetStrokeWidth(1);
  // One point makes no segment, so it is drawn as a single dot.
  if (w->trend.size() == 1) {
    PgDrawIRect(x0, ypix(w->trend[0]), x0, ypix(w->trend[0]), Pg_DRAW_STROKE);
    return;
  }
  for (size_t i = 1; i < w->trend.size(); ++i)
    PgDrawILine(x0 + int((i - 1) * size_t(inc)), ypix(w->trend[i - 1]), x0 + int(i * size_t(inc)), ypix(w->trend[i]));
}

}  // namespace gui

int PtTrendAppend(PtWidget_t* w, const short* data, int n) {
  if (!w || !PtWidgetIsClass(w, PtTrend) || (!data && n > 0)) return -1;
  trendAppend(w, data, n);
  return 0;
}

int PtTrendClear(PtWidget_t* w) {
  if (!w || !PtWidgetIsClass(w, PtTrend)) return -1;
  w->trend.clear();
  damageWidget(w);
  return 0;
}

int PtTrendCount(PtWidget_t* w) { return w ? int(w->trend.size()) : 0; }
