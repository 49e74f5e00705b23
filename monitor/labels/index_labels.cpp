/*
 * Fills the index labels of the four spectrum panes by handing each label widget to displayIndice
 * through a small adapter. The adapter lets the processing code set texts and titles without
 * knowing the widget library. Both directions are written on each call.
 */
#include "monitor/labels/index_labels.h"

#include "common/processing/live_indices.h"
#include "common/records/gate_records.h"
#include "monitor/intake/column_processing.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/window_tables.h"
#include "common/processing/param_spectre.h"
#include "platform/gui/photon.h"

namespace {

// An index value label of the panes, for the processing core.
class WidgetIndiceLabel : public IndiceLabel {
 public:
  explicit WidgetIndiceLabel(PtWidget_t* w) : w_(w) {}
  void setText(const char* text) override { PtSetResource(w_, Pt_ARG_TEXT_STRING, text, 0); }
  // A widget without a parent has no title to set, which the caller learns from false.
  bool setParentTitle(const char* title) override {
    PtWidget_t* parent = PtWidgetParent(w_);
    if (!parent) return false;
    PtSetResource(parent, Pt_ARG_TITLE, title, 0);
    return true;
  }

 private:
  PtWidget_t* w_;
};

void displayIndiceLabel(PtWidget_t* w, StructIndice& e, int direction) {
  if (!w) return;
  WidgetIndiceLabel label(w);
  displayIndice(label, e, direction, CurrentParamSpectre.showForward, CurrentParamSpectre.showReverse);
}

}  // namespace

void displayIndicePane() {
  for (int g = 0; g < 4; ++g) {
    if (!pCurrentDopp[g] || pCurrentDopp[g]->probeType == 0) continue;
    // Gate 2 owns labels 8 to 11 in both tables; 1 goes with getTabIndice and -1 with
    // getTabIndiceN.
    for (int k = 0; k < 4; ++k) {
      displayIndiceLabel(ptLabelIndice[g * 4 + k], getTabIndice(g, k), 1);
      displayIndiceLabel(ptLabelIndiceN[g * 4 + k], getTabIndiceN(g, k), -1);
    }
  }
}
