// Geometry of the spectrum panes of the monitoring window in its three
// layouts, and where each gate's pane goes for each configuration.
#pragma once
#include <cstdint>

struct PaneLayout {
  int modeWidget;       // 1 one large pane, 2 two wide panes, 3 up to four small panes
  const char* dbase;    // picture database the panes are copied from
  const char* suffix;   // of every widget name in that database
  int paneW, paneH;     // slot spacing (pane_w, pane_h)
  int rawW;             // pixel columns of the spectrum image (raw_w)
  int rawX, rawY;       // spectrum widget origin inside its pane (init_raw_w, init_raw_h)
  int rawH;             // 256 rows in layout 1, 128 (every other bin) otherwise
  int speedLabels;      // labels of the time axis
};

// Layout 1, 2, or 3 for any other value.
const PaneLayout& paneLayout(int mode_widget);

// Slot of the pane of gates 0..3 for configurations 0..11.
extern const int32_t tab_config_aff[12][4];

struct PanePos {
  int x, y;
};
// Slot 0 (0, 0), 1 (0, pane_h), 2 (pane_w, 0), 3 (pane_w, pane_h), inside PtPaneAcq.
PanePos paneSlotPosition(const PaneLayout& layout, int slot);
// The sizes of the layout in use, set by setWidgetDim before the panes are built.
extern int pane_w, pane_h;          // slot spacing
extern int raw_w;                   // pixel columns of a spectrum image
extern int init_raw_w, init_raw_h;  // spectrum widget origin inside its pane
void setWidgetDim(int mode_widget);

// Outside the window: where a widget is parked out of sight.
constexpr PanePos kPanePark{2000, 2000};
