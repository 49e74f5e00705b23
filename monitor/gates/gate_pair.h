// The two gates of one probe move together: the gate length is common to
// both, and the depth gap between them is set by the gap dialog within the
// probe's depth limits.
#pragma once

// Gate length `window` into gates g and l (l -1: none), sent for g's unit;
// the control that asked shows it (showGateLengths).
void setGateMultigateDigital(int window, int g, int l);
// 0 when the active gate's pair can take `gap` (depth steps) within the
// depth limits of its probe; -1 otherwise.
int checkGapValid(int gap, int M);
// The active gate g at `depth` and its linked gate `gap` steps away (above
// for a first gate, below for a second), both sent; the control that asked
// shows them (showPairDepths).
void setGapDepthDigital(int depth, int gap, int g);
