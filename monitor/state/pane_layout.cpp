/*
 * Looks up a layout's fixed geometry and copies its sizes into globals. Until setWidgetDim runs,
 * these hold the sizes of layout 3.
 */
#include "monitor/state/pane_layout.h"

namespace {

const PaneLayout kLayouts[] = {
    {1, "Spectre1", "_1", 1022, 415, 800, 45, 28, 256, 9},
    {2, "Spectre2", "_2", 1022, 216, 800, 60, 24, 128, 9},
    {3, "Spectre", "", 510, 216, 334, 32, 24, 128, 4},
};

}  // namespace

int pane_w = 510, pane_h = 216;
int raw_w = 334;
int init_raw_w = 32, init_raw_h = 24;

// Rows are configurations, columns are gates: row 3 puts gate 1 in slot 2 and gate 2 in slot 1.
const int32_t tab_config_aff[12][4] = {
    {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 0, 2, 3}, {0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 2, 3},
    {1, 0, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 0, 0, 0},
};

const PaneLayout& paneLayout(int mode_widget) {
  if (mode_widget == 1) return kLayouts[0];
  if (mode_widget == 2) return kLayouts[1];
  return kLayouts[2];
}

PanePos paneSlotPosition(const PaneLayout& layout, int slot) {
  // Bit 1 of the slot picks the column, bit 0 the row: slot 3 of layout 3 is (510, 216).
  return {(slot & 2) ? layout.paneW : 0, (slot & 1) ? layout.paneH : 0};
}

void setWidgetDim(int mode_widget) {
  const PaneLayout& l = paneLayout(mode_widget);
  pane_w = l.paneW;
  pane_h = l.paneH;
  raw_w = l.rawW;
  init_raw_w = l.rawX;
  init_raw_h = l.rawY;
}
