#include "monitor/window/window_widgets.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/draw_state.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/emboli/histogram_pane.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/contrast.h"
#include "platform/gui/pt_resources.h"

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
      keepPaneWidget(ptLabelIndice[g * 4 + k], forward[k][g]);
      keepPaneWidget(ptLabelIndiceN[g * 4 + k], reverse[k][g]);
    }
  }
}

void initAnalogWidgetPointers() {
  for (int i = 0; i < 4; ++i) {
    keepPaneWidget(ptPaneInputIndex[i], numbered("PtPaneInputIndex", i));
    keepPaneWidget(ptProgressInput[i], numbered("PtProgressInput", i));
    keepPaneWidget(ptLabelInputMin[i], numbered("PtLabelInputMin", i));
    keepPaneWidget(ptLabelInputMax[i], numbered("PtLabelInputMax", i));
    keepPaneWidget(ptLabelInputValue[i], numbered("PtLabelInputValue", i));
  }
}

namespace {

// The trend legend writes each slot's name and scale in the slot's curve
// colour; those light colours read at 2 to 3:1 on the trend pane. The text
// takes the same hue, darkened until its colour reads at 7:1, so that the
// small type's smoothed strokes still read at 4.5:1 on the pane's fill of
// either state.
uint32_t readableShade(uint32_t color, uint32_t background) {
  for (int step = 20; step >= 0; --step) {
    auto part = [&](int shift) { return ((((color >> shift) & 0xFF) * uint32_t(step)) / 20) << shift; };
    const uint32_t shade = part(16) | part(8) | part(0);
    if (contrastRatio(shade, background) >= 7) return shade;
  }
  return 0x000000;
}

void shadeTrendLegend() {
  PtWidget_t* pane = ApWidget("PtPaneTrend");
  if (!pane) return;
  const uint32_t fill = uint32_t(PtGetLong(pane, Pt_ARG_FILL_COLOR)) & 0xFFFFFF;
  auto shade = [&](PtWidget_t* w) {
    if (w) PtSetResource(w, Pt_ARG_COLOR, readableShade(uint32_t(PtGetLong(w, Pt_ARG_COLOR)) & 0xFFFFFF, fill), 0);
  };
  for (PtWidget_t* w : ptLabelTrendIndexScale) shade(w);
  for (PtWidget_t* w : ptNumericFloatIndex) shade(w);
  for (int s = 0; s < 4; ++s) shade(numbered("PtLabelTrendIndex", s));
}

}  // namespace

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
      keepPaneWidget(ptLabelTrendIndexScale[s * 5 + k], ApWidget(name));
    }
  for (int s = 0; s < 4; ++s) {
    keepPaneWidget(ptNumericFloatIndex[s], numbered("PtNumericFloatIndex", s));
    // The scale fields show their value only: no bevel edges, no highlight.
    if (PtWidget_t* w = ptNumericFloatIndex[s]) PtSetResource(w, Pt_ARG_BASIC_FLAGS, 0L, 0x2 | 0x1 | 0x80);
    keepPaneWidget(ptTrendIndex[s], numbered("PtTrendIndex", s));
    keepPaneWidget(ptTrendZoom[s], numbered("PtTrendZoom", s));
  }
  shadeTrendLegend();
}
