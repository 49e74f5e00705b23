#include "monitor/window/window_widgets.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/display/pane_widgets.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/window/optional_module.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/emboli/histogram_pane.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_resources.h"

PtWidget_t* ptTrendIndex[4];
PtWidget_t* ptTrendZoom[4];
PtWidget_t* ptNumericFloatIndex[4];
PtWidget_t* ptNumericFloatMin[4];
PtWidget_t* ptNumericFloatMax[4];
PtWidget_t* ptLabelTrendIndexScale[20];

PtWidget_t* ptLabelIndice[16];
PtWidget_t* ptLabelIndiceN[16];

PtWidget_t* ptPaneInputIndex[4];
PtWidget_t* ptProgressInput[4];
PtWidget_t* ptLabelInputMin[4];
PtWidget_t* ptLabelInputMax[4];
PtWidget_t* ptLabelInputValue[4];

namespace {

PtWidget_t* numbered(const char* stem, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%d", stem, n);
  return ApWidget(name);
}

}  // namespace

void initLabelsIndices() {
  PtWidget_t** const forward[4] = {ptLabelIndexValue0, ptLabelIndexValue1, ptLabelIndexValue2, ptLabelIndexValue3};
  PtWidget_t** const reverse[4] = {ptLabelIndexValueN0, ptLabelIndexValueN1, ptLabelIndexValueN2,
                                   ptLabelIndexValueN3};
  for (int g = 0; g < 4; ++g) {
    if (!pCurrentDopp[g]) continue;
    for (int k = 0; k < 4; ++k) {
      ptLabelIndice[g * 4 + k] = forward[k][g];
      ptLabelIndiceN[g * 4 + k] = reverse[k][g];
    }
  }
}

void initAnalogWidgetPointers() {
  for (int i = 0; i < 4; ++i) {
    ptPaneInputIndex[i] = numbered("PtPaneInputIndex", i);
    ptProgressInput[i] = numbered("PtProgressInput", i);
    ptLabelInputMin[i] = numbered("PtLabelInputMin", i);
    ptLabelInputMax[i] = numbered("PtLabelInputMax", i);
    ptLabelInputValue[i] = numbered("PtLabelInputValue", i);
  }
}

void initWidgetPointers() {
  if (mode_module_Q7 == 0) initEmboleWidgetPointers();
  else initAnalogWidgetPointers();
  for (int s = 0; s < 4; ++s) {
    ptNumericFloatMin[s] = nullptr;
    ptNumericFloatMax[s] = nullptr;
  }
  // Slot s, scale label k is PtLabelTrendIndex<s><k>.
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "PtLabelTrendIndex%d%d", s, k);
      ptLabelTrendIndexScale[s * 5 + k] = ApWidget(name);
    }
  for (int s = 0; s < 4; ++s) {
    ptNumericFloatIndex[s] = numbered("PtNumericFloatIndex", s);
    // The scale fields show their value only: no bevel edges, no highlight.
    if (PtWidget_t* w = ptNumericFloatIndex[s]) PtSetResource(w, Pt_ARG_BASIC_FLAGS, 0L, 0x2 | 0x1 | 0x80);
    ptTrendIndex[s] = numbered("PtTrendIndex", s);
    ptTrendZoom[s] = numbered("PtTrendZoom", s);
  }
}
