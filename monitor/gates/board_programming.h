// Per-gate programming of the Doppler board from the four gate records and
// the spectrum parameters.
#pragma once

// Programs the board for all four gates; M is the M-mode flag, and
// configureProbes 1 sends the probe configuration too. Leaves the board's
// FFT stopped.
void setParamDopp(int M, int configureProbes);
void setParamDoppDigital(int M, int configureProbes);
// Both units to a neutral probe, unit 1 unconfigured.
void initDefaultProbe();
