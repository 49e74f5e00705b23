// The monitoring window rebuilt around a gate's new probe.
#pragma once

struct DoppGate;

// The panes, labels and trend indices rebuilt for the gate's new probe
// (`record`); a continuous-emission probe turns M-mode off. While the
// board acquires, the rings restart empty and the cursors go out of sight.
void rebuildWindowForProbe(DoppGate* record);
