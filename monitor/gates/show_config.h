// Laying the monitoring window out for a configuration and programming the
// board for it.
#pragma once

extern int courbeAff;  // curves shown, from gate 0
extern int speedDopp;  // columns per displayed pixel column

// When gate 0 is in use, its curves and sweep speed become the display's.
void initGlobalVariables();
// Layout, panes, module, widget tables, then (live only) the board for all
// gates, started when `start` is 1, and the gate parameters shown.
void showConfig(int config, int start);
