/*
 * Turns a page request into a redrawn frozen spectrum and its index labels. affSpectre first
 * resolves the requested column to a real page start, publishes it in num_col_aff and damages the
 * widget, then has affIndicesSpectre run the beat analysis on the ordered ring. The results pass
 * from the gate's processing state through a small label adapter to the widgets and into the gate
 * record. For gates 0 and 2 the unit's M-mode settings follow.
 */
#include "monitor/display/page_display.h"

#include <algorithm>

#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/processing/live_indices.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/modem_draw.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/monitoring_state.h"

namespace {

// An index value label of a pane; its parent is the index slot whose title
// names the index.
class PaneIndexLabel final : public IndiceLabel {
 public:
  // Borrows the widget, which must outlive this short-lived adapter.
  explicit PaneIndexLabel(PtWidget_t* w) : w_(w) {}
  void setText(const char* text) override { PtSetResource(w_, Pt_ARG_TEXT_STRING, text, 0); }
  bool setParentTitle(const char* title) override {
    PtWidget_t* parent = PtWidgetParent(w_);
    if (parent == nullptr) return false;
    PtSetResource(parent, Pt_ARG_TITLE, title, 0);
    return true;
  }

 private:
  PtWidget_t* w_;
};

// Neither argument is checked here: both must be 0 to 3. A null result means the pane has no such
// label, and the caller skips it.
PtWidget_t* forwardLabel(int k, int gate) {
  PtWidget_t* const* labels[] = {ptLabelIndexValue0, ptLabelIndexValue1, ptLabelIndexValue2, ptLabelIndexValue3};
  return labels[k][gate];
}
PtWidget_t* reverseLabel(int k, int gate) {
  PtWidget_t* const* labels[] = {ptLabelIndexValueN0, ptLabelIndexValueN1, ptLabelIndexValueN2,
                                 ptLabelIndexValueN3};
  return labels[k][gate];
}

// Counts ring columns, not pixels: speedDopp 2 with raw_w 800 gives 1600. A speedDopp of 0 still
// gives one column per pixel.
int pageLength() { return std::max(speedDopp, 1) * raw_w; }

}  // namespace

void affIndicesSpectre(int c, int gate) {
  if (gate < 0 || gate > 3 || pCurrentDopp[gate] == nullptr) return;
  DoppGate& d = *pCurrentDopp[gate];
  GateProcessing& gp = gateProcessing[gate];
  setIndices(gate, num_filter);
  // The processing sees the program's state as the column step does.
  ProcessingEnv& env = syncMonitorProcessingEnv();
  initIndices(env, gp);
  GateSettings s = gateSettingsOf(d, gate, tableaffine + 256 * gate);
  ColonneSpectre* const* ring = bufferOrder + gate * kRingLength;
  // A negative num_last_colonne starts at column 0. The end is held inside the ring: with 12000
  // columns, c 11000 and a 1600-column page, it is 11999 instead of 12599.
  const int first = std::max(num_last_colonne, 0);
  const int end = std::min(c + pageLength() - 1, kRingLength - 1);
  // The forward pass finishes before the reverse one starts, and both work on the same gate state.
  // If first lies past end, no column is analysed.
  for (int direction : {1, -1})
    for (int k = first; k <= end; ++k)
      if (ring[k] != nullptr) traitement(env, gp, s, ring, kRingLength, k, direction);

  const ParamSpectre& p = CurrentParamSpectre;
  for (int k = 0; k < 4; ++k) {
    if (PtWidget_t* w = forwardLabel(k, gate)) {
      PaneIndexLabel label(w);
      displayIndice(label, getTabIndice(gp.indices, k), 1, p.showForward, p.showReverse);
    }
    if (PtWidget_t* w = reverseLabel(k, gate)) {
      PaneIndexLabel label(w);
      displayIndice(label, getTabIndiceN(gp.indices, k), -1, p.showForward, p.showReverse);
    }
    saveStructIndice(gp.indices, k, d);
  }
}

int affSpectre(int c, int gate) {
  showModeEvent();
  // Must come first, since affIndicesSpectre does not resolve -1 itself.
  c = getNumColBeginPage(c);
  num_col_aff = c;
  damageSpectreWidget(gate);
  affIndicesSpectre(c, gate);
  if (gate == 0 || gate == 2) {
    const int unit = gate / 2;
    const int last = std::min(c + pageLength() - 1, kRingLength - 1);
    if (const ColonneModeM* m = bufferOrderModeM[unit * kRingLength + last])
      recupParamModeM(m->paramModeM, unit, gate);
    affParamDopp();
    if (CurrentParamSpectre.modeM == 1) damageModeMWidget(unit);
  }
  return num_col_aff;
}
