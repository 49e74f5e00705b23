// Display settings stepped from the monitoring window's keys: they change
// how the spectra are shown, never what the board acquires.
#pragma once

// Display gain of the active gate g within 0 .. 32; with the M-mode depth control
// focused (and M-mode shown) the M-mode threshold of every shown unit
// within 0 .. 30 instead.
void stepGain(int g, int dir);
// The velocity cursor of gate g moved by `steps` slider steps within 0 .. 128.
void stepSpeedCursor(int g, int steps);
// The velocity-cursor slider value of gate g as shown.
int speedCursorValue(int g);
// Baseline of gate g one step (16) up, from 112 back to 0, or one step
// down while at least 16; frozen, the velocity cursor moves with it (within
// 0 .. 127). Not for the probes without a baseline (types 11, 15).
void stepBaseline(int g, int dir);
// The M-mode view zoomed on the gate or whole.
void toggleModeMView();
