// The truth models of the board's spectra, in the bins and columns the host
// sees after its baseline rotation. The processing and emboli tests build
// their synthetic columns from the same functions, so what the program
// receives from the simulated board is what the tests' truth says.
#pragma once
#include <cstdint>

namespace sim {

// Envelope height at beat phase t (0: start of the rise): a straight rise
// from the end-diastolic height (0 for a TO ejection) to vs over `rise`
// columns, a straight fall back to it over `decay` columns (cut to the
// beat), flat until the next beat.
int beatHeight(int t, int period, int rise, int decay, int vs, int vd, bool toProbe);

// Steady flow of gentle pulsatility: height + swing x sin(2 pi phase / period).
int steadyHeight(long column, int height, int swing, int period);

// Zero line of a gate's baseline in the rotated column: bin 2b, modulo 256.
inline int zeroLineOf(int baseline) { return (2 * baseline) & 0xFF; }

// The raw bin the host's baseline rotation brings to bin p of the rotated
// column (baseline 0..127). Zero shift lies at raw bin 127 for baselines up
// to 64 and at 128 above, and the wrap is not cyclic: a raw column is made
// for one baseline.
int rawBinOf(int p, int baseline);

}  // namespace sim
