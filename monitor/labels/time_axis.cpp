#include "monitor/labels/time_axis.h"

#include <algorithm>

#include "common/records/gate_records.h"
#include "monitor/display/draw_state.h"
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

// Pixel column of the spectrum under the centre of a label: the axis line
// starts where the spectrum does.
int labelPixel(PtWidget_t* label, PtWidget_t* line) {
  PhArea_t a{}, l{};
  PtWidgetArea(label, &a);
  if (line) PtWidgetArea(line, &l);
  return a.pos.x + a.size.w / 2 - l.pos.x;
}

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

double timeAxisAt(double start, int pixel, int speed) {
  return start + double(pixel) * std::max(speed, 1) * kSecondsPerColumn;
}

void affSpeed() {
  const double start = timeAxisStart();
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    PtWidget_t* const labels[9] = {ptLabelSpeed0[g], ptLabelSpeed1[g], ptLabelSpeed2[g], ptLabelSpeed3[g], ptLabelSpeed4[g],
                                   ptLabelSpeed5[g], ptLabelSpeed6[g], ptLabelSpeed7[g], ptLabelSpeed8[g]};
    for (PtWidget_t* label : labels)
      if (label) setTimeHMS(label, timeAxisAt(start, labelPixel(label, ptLineHorizontal[g]), speedDopp));
  }
}
