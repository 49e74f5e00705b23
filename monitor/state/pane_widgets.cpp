/*
 * Defines the widget arrays and a name table over them from one macro list, so an array added to
 * that list can also be found by name and cleared. An entry set through keepPaneWidget is emptied
 * again by the destroy callback registered there.
 */
#include "monitor/state/pane_widgets.h"

#include "platform/gui/photon.h"

#define TCD_DEFINE_GATE_ARRAY(name) GateWidgetArray name = {};
TCD_SPECTRE_PANE_ARRAYS(TCD_DEFINE_GATE_ARRAY)
#undef TCD_DEFINE_GATE_ARRAY

namespace {

struct NamedArray {
  std::string_view name;
  PtWidget_t** entries;
};

#define TCD_NAMED_GATE_ARRAY(name) {#name, name},
const NamedArray kArrays[] = {TCD_SPECTRE_PANE_ARRAYS(TCD_NAMED_GATE_ARRAY)};
#undef TCD_NAMED_GATE_ARRAY

// A destroyed widget's entry goes back to no widget, unless a newer pane's
// widget took the entry since.
int forgetEntry(PtWidget_t* w, void* entry, PtCallbackInfo_t*) {
  PtWidget_t*& slot = *static_cast<PtWidget_t**>(entry);
  if (slot == w) slot = nullptr;
  return Pt_CONTINUE;
}

}  // namespace

void keepPaneWidget(PtWidget_t*& entry, PtWidget_t* w) {
  entry = w;
  // The callback receives the entry's address, so the entry must outlive the widget; the static
  // arrays above do.
  if (w) PtAddCallback(w, Pt_CB_DESTROYED, forgetEntry, &entry);
}

PtWidget_t** spectrePaneArray(std::string_view name) {
  for (const NamedArray& a : kArrays)
    if (a.name == name) return a.entries;
  return nullptr;
}

void clearSpectrePaneArrays() {
  for (const NamedArray& a : kArrays)
    for (int g = 0; g < 4; ++g) a.entries[g] = nullptr;
}
