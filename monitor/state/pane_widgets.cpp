#include "monitor/state/pane_widgets.h"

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

}  // namespace

PtWidget_t** spectrePaneArray(std::string_view name) {
  for (const NamedArray& a : kArrays)
    if (a.name == name) return a.entries;
  return nullptr;
}

void clearSpectrePaneArrays() {
  for (const NamedArray& a : kArrays)
    for (int g = 0; g < 4; ++g) a.entries[g] = nullptr;
}
