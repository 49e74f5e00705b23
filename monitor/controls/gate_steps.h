// One step of a gate's Doppler settings from the monitoring window's keys:
// depth, M-mode depth, gate length, emission power, resolution and wall
// filter of gate g (the active gate), mirrored to its linked gate where the
// two share the setting, sent to the board and shown. A step beyond its
// limit is refused: the records and the board stay as they were.
// `dir` is +1 (up) or -1 (down).
#pragma once

// Depth of g (pulsed emission only). Without M-mode the gate moves inside
// the probe's range, the first gate of a pair never below the second; with
// M-mode it moves inside the M-mode window, and at the window's edge the
// window moves with it.
void stepDepth(int g, int dir);
// The M-mode window of g's unit (M-mode shown only).
void stepDepthModeM(int g, int dir);
// Gate length of g and its linked gate, 2 .. 30 (pulsed emission only);
// where the longer gate would leave the unit's limits the gates' depths
// make room when they can.
void stepGateLength(int g, int dir);
// Emission power of g's unit, 0 .. 7 (pulsed emission only).
void stepPower(int g, int dir);
// Resolution of all gates, 0 .. 9, within what the gates in use allow.
void stepResolution(int g, int dir);
// Wall filter of g and its linked gate: cycled 0, 1, 2, 3, 0, or stepped
// within 0 .. 3.
void cycleFilter(int g);
void stepFilter(int g, int dir);
// The probe of g's unit: the next (+1) or previous (-1) fitted probe the
// gate may take; refused while recording, with the external input, and on
// the second gate of a unit.
void stepProbe(int g, int dir);
// The resolution of g's record again within the new limits, sent.
void applyResolutionLimit(int g);
