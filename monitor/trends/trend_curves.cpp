/*
 * Feeds the trend widgets in two ways: one point at a time as seconds arrive, and whole curves
 * rebuilt from the stored arrays. Index values pass through the same scaling on both paths, so
 * live and rebuilt points share one vertical scale. trend_speed thins the main curves only; the
 * zoom curves take a point at each call.
 */
#include "monitor/trends/trend_curves.h"

#include <cmath>
#include <vector>

#include "common/records/device_options.h"
#include "devlib/board_commands.h"
#include "monitor/controls/analog_output_settings.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/trend_slots.h"
#include "monitor/state/window_tables.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_trend.h"

namespace {

short scaled(int slot, float value) { return short(normalizeTrendIndex(slot, value)); }

// The column is one past the second, hence the minus one: at trend_speed 4 the step is 800, so
// column 801 passes and 201 does not.
bool onMainStep(int column) {
  const long step = 200L * (trend_speed > 0 ? trend_speed : 1);
  return (long(column) - 1) % step == 0;
}

}  // namespace

// A slot not in use still appends 0, which keeps its curve advancing in step with the others.
void drawTrendIndex(int k, int c) {
  if (k < 0 || k > 3) return;
  short v = 0;
  const TrendIndex& s = TrendIndexList[k];
  if (s.inUse == 1) {
    v = scaled(k, getIndiceTrend(s.num_spectre, s.entry, s.direction));
    if (flag_analog_IO == 1 && flag_IO_active == 0) setAnalogOutput(k, v);
  }
  if (ptTrendZoom[k]) PtTrendAppend(ptTrendZoom[k], &v, 1);
  if (onMainStep(c) && ptTrendIndex[k]) PtTrendAppend(ptTrendIndex[k], &v, 1);
}

void drawTrendEmbole(int c) {
  const short v = short(monitorEmboli.counts.nb_tot_embole);
  if (PtWidget_t* w = ApWidget("PtTrendEmboleZoom")) PtTrendAppend(w, &v, 1);
  if (fftStarted == 1 && onMainStep(c))
    if (PtWidget_t* w = ApWidget("PtTrendEmbole")) PtTrendAppend(w, &v, 1);
}

// The division drops a partial last point: 900 s at speed 4 give 225 points, and point 10 reads
// second 40. Seconds past the array give 0.
int mainTrendPoints(int k, short* out, int capacity) {
  const int speed = trend_speed > 0 ? trend_speed : 1;
  long n = trend_time / speed;
  if (n > capacity) n = capacity;
  for (long i = 0; i < n; ++i) {
    const long t = i * speed;
    out[i] = t < kTrendSeconds ? scaled(k, tab_trend[k][t]) : 0;
  }
  return int(n);
}

void redrawTrendIndex() {
  std::vector<short> points(kTrendSeconds);
  for (int k = 0; k < 4; ++k) {
    if (!ptTrendIndex[k]) continue;
    // Cleared before the in-use test, so a slot just freed loses its old curve.
    PtTrendClear(ptTrendIndex[k]);
    if (TrendIndexList[k].inUse != 1) continue;
    const int n = mainTrendPoints(k, points.data(), kTrendSeconds);
    if (n > 0) PtTrendAppend(ptTrendIndex[k], points.data(), n);
  }
}

void redrawTrendEmbole() {
  PtWidget_t* w = ApWidget("PtTrendEmbole");
  if (!w) return;
  PtTrendClear(w);
  const int speed = trend_speed > 0 ? trend_speed : 1;
  const long end = trend_time < kTrendSeconds ? long(trend_time) : kTrendSeconds;
  std::vector<short> points;
  for (long i = 0; i < end; i += speed) points.push_back(short(tab_embole[i]));
  if (!points.empty()) PtTrendAppend(w, points.data(), int(points.size()));
}
