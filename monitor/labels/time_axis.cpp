#include "monitor/labels/time_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "platform/gui/photon.h"

namespace {

constexpr double kSecondsPerColumn = 0.005;

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

}  // namespace

double timeAxisStart() {
  long columns;
  const bool live = fftStarted == 1;
  if (flag_monitoring == 1) {
    columns = val_time_current;
    if (!live && nb_col_env <= kRingLength) columns -= num_last_colonne;
  } else if (live) {
    // The acquisition's own time: the ring position repeats every minute,
    // and once the ring is full the page stays at its end.
    columns = val_time_current;
  } else {
    columns = num_col_aff <= num_last_colonne ? 0 : num_col_aff - num_last_colonne;
  }
  return std::max(columns, 0L) * kSecondsPerColumn;
}

double timeAxisAt(double start, double pixel, int speed) {
  return start + double(pixel) * std::max(speed, 1) * kSecondsPerColumn;
}

double timeAxisLabelPixel(int label, int labels, int width) {
  return labels > 1 ? double(label) * width / (labels - 1) : 0.0;
}

void formatAxisTime(char* out, int size, double seconds) {
  // Whole tenths, counted as integers: 58.3 s is not read as 58.2999.
  const long tenths = seconds > 0 ? std::lround(seconds * 10) : 0;
  const long h = tenths / 36000, m = tenths / 600 % 60, sec = tenths / 10 % 60, f = tenths % 10;
  int n;
  if (h != 0) n = std::snprintf(out, size_t(size), "%02ld:%02ld:%02ld", h, m, sec);
  else if (m != 0) n = std::snprintf(out, size_t(size), "%02ld:%02ld", m, sec);
  else n = std::snprintf(out, size_t(size), "%ld", sec);
  if (n < 0 || n >= size) return;
  // Labels half a second apart past a minute would read the same second twice.
  if (f != 0) std::snprintf(out + n, size_t(size - n), ",%ld", f);
  if (h == 0 && m == 0) std::snprintf(out + std::strlen(out), size_t(size) - std::strlen(out), "s");
}

namespace {

// The label takes the width of its text, centred where it was: the
// database's labels hold "0 s", not "01:06,5"; the axis grows to hold the
// last one.
void setAxisLabel(PtWidget_t* label, const char* text) {
  PtSetResource(label, Pt_ARG_TEXT_STRING, text, 0);
  const char* font = PtGetString(label, Pt_ARG_TEXT_FONT);
  PhRect_t ext{};
  if (!font || !PfExtentText(&ext, nullptr, font, text, 0)) return;
  PhArea_t area{};
  PtWidgetArea(label, &area);
  const int centre = area.pos.x + area.size.w / 2;
  const int width = std::max<int>(area.size.w, ext.lr.x - ext.ul.x + 1 + 4);
  if (width == area.size.w) return;
  // The first label keeps within the axis' left end.
  area.pos.x = short(std::max(0, centre - width / 2));
  area.size.w = short(width);
  PtSetResource(label, Pt_ARG_AREA, &area, 0);
  if (PtWidget_t* axis = PtWidgetParent(label)) {
    PhArea_t a{};
    PtWidgetArea(axis, &a);
    if (area.pos.x + area.size.w > a.size.w) {
      a.size.w = short(area.pos.x + area.size.w);
      PtSetResource(axis, Pt_ARG_AREA, &a, 0);
    }
  }
}

}  // namespace

void affSpeed() {
  const double start = timeAxisStart();
  const PaneLayout& layout = paneLayout(mode_widget);
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    PtWidget_t* const labels[9] = {ptLabelSpeed0[g], ptLabelSpeed1[g], ptLabelSpeed2[g], ptLabelSpeed3[g], ptLabelSpeed4[g],
                                   ptLabelSpeed5[g], ptLabelSpeed6[g], ptLabelSpeed7[g], ptLabelSpeed8[g]};
    const int count = std::min(layout.speedLabels, 9);
    for (int i = 0; i < count; ++i)
      if (labels[i]) {
        char text[32];
        formatAxisTime(text, sizeof text, timeAxisAt(start, timeAxisLabelPixel(i, count, layout.rawW), speedDopp));
        setAxisLabel(labels[i], text);
      }
  }
}
