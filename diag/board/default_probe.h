// The board's neutral probe state, set when the Doppler window comes up.
#pragma once

// Units 0 and 1: probe configuration 3, power 0 at 2 MHz without boost,
// M-mode depth 0, window 0; then unit 1 without probe. The last board result.
int initDefaultProbe();
