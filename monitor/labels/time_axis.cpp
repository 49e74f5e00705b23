#include "monitor/labels/time_axis.h"

#include <algorithm>

#include "common/records/gate_records.h"
#include "monitor/display/draw_state.h"
#include "monitor/display/pane_layout.h"
#include "monitor/display/pane_widgets.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/intake/intake_state.h"
#include "monitor/intake/rings.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/monitoring_state.h"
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
    columns = num_col_aff;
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

void affSpeed() {
  const double start = timeAxisStart();
  const PaneLayout& layout = paneLayout(mode_widget);
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    PtWidget_t* const labels[9] = {ptLabelSpeed0[g], ptLabelSpeed1[g], ptLabelSpeed2[g], ptLabelSpeed3[g], ptLabelSpeed4[g],
                                   ptLabelSpeed5[g], ptLabelSpeed6[g], ptLabelSpeed7[g], ptLabelSpeed8[g]};
    const int count = std::min(layout.speedLabels, 9);
    for (int i = 0; i < count; ++i)
      if (labels[i])
        setTimeHMS(labels[i], timeAxisAt(start, timeAxisLabelPixel(i, count, layout.rawW), speedDopp));
  }
}
