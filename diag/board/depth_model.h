// Depth model of the digital board: the board acquires an M-mode window of
// 32 depth steps from the M-mode depth Md, and the Doppler gate (depth d,
// length w) lies in it at a relative depth. Pure functions of the probe's
// depth range, shared by the window's controls and the key handler.
// delta is the emission's pulse count / 4; halves are integer divisions.
#pragma once

constexpr int kWindowModeM = 32;  // depth steps of the M-mode window

// Remembered M-mode depth per probe frequency, read from and written to the
// probe parameter file.
extern int current_depth_M_1M, current_depth_M_2M, current_depth_M_4M, current_depth_M_8M, current_depth_M_16M;

// Remembered M-mode depth of a probe frequency (1, 4, 8, 16; any other code
// is the 2 MHz one).
int getCurrentDepthModeM(int probefrequency);
void setCurrentDepthModeM(int probefrequency, int depth);

// M-mode depth for a gate: M 0 follows the gate, M 1 keeps the remembered
// depth as far as the gate still fits in the window.
int getDepthModeM(int M, int d, int w, int delta, int probefrequency);
// Deepest and shallowest gate depth the window allows.
int getLimitDepthMax(int M, int Md, int w, int delta, int probefrequency);
int getLimitDepthMin(int M, int Md, int w, int delta, int probefrequency);
// Deepest and shallowest M-mode depth for a gate.
int getLimitDepthMModeMax(int M, int d, int w, int delta, int probefrequency);
int getLimitDepthMModeMin(int M, int d, int w, int delta, int probefrequency);
// A new gate length w2: 0 valid; -1 too short (M 0: or too long), -2 it
// leaves the window at the top, -3 at the bottom.
int checkValidGate(int M, int w2, int d, int Md, int delta);
// Gate position in the window: 0 when off, else within 0 .. 32 - w.
int getDepthRelative(int on, int Md, int d, int w, int delta);

// Where a pixel row y of the M-mode image puts the gate: the target depth
// (zoom off: the probe's range over 256 rows; on: 8 rows a step from Md),
// held within the gate limits.
struct DepthTarget {
  int depth;
  int relative;
};
DepthTarget depthForPixel(int y, int zoom, int M, int Md, int w, int delta, int probefrequency);
// Pixels per depth step and the depth of row 0 of the M-mode image.
double depthScaleModeM(int zoom, int probefrequency);
int depthOriginModeM(int zoom, int Md, int probefrequency);
