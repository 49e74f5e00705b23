// Fills the widget tables of the monitoring window outside the spectrum
// panes (monitor/state/window_tables.h) from the window's widgets.
#pragma once
#include "monitor/state/window_tables.h"

// Points the trend tables (and the optional module's own tables) at the
// widgets of the window as it stands.
void initWidgetPointers();
// The index value labels of every gate with a record, from its pane's
// index slots (entries of gates without a pane hold no widget).
void initLabelsIndices();
// The analog-input module's tables from the widgets numbered 0 to 3.
void initAnalogWidgetPointers();
