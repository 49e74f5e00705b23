// Laying the monitoring window out for a configuration and programming the
// board for it.
#pragma once

#include "common/display/envelope_trace.h"  // courbeAff
#include "monitor/state/draw_state.h"     // speedDopp

// When gate 0 is in use, its curves and sweep speed become the display's.
void initGlobalVariables();
// Layout, panes, module, widget tables, then (live only) the board for all
// gates, started when `start` is 1, and the gate parameters shown.
void showConfig(int config, int start);
