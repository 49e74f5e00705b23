// Channels (gates 0-3) and Doppler units, and the depth, window and gap
// limits that keep both gates of a unit inside the probe's range and, in
// M-mode, inside the 32-step M-mode window. Halvings are integer divisions,
// each term halved on its own where a formula shows two halves.
#pragma once
#include <cstdint>

int getCurrentKavirex(int channel);       // unit of a channel
int getNumGateMultigate(int channel);     // gate of the channel in its unit
int getNumSpectreKavirex(int unit, int gate);
int getNbMaxKavirex(int bilateral);       // units in use
int getNbMaxVisibleKavirex(int bilateral);
int getProbefrequencyKavirex(int unit);
int getDepthMinMultiporte(int unit);
int getDepthMaxMultiporte(int unit);
int getNbPorteCanal(int channel);
int getLimitWindowMin();

int getDepthRelative(int M, int depthModeM, int depth, int window, int offset);
int getLimitDepthMin(int M, int depthModeM, int window, int offset);
int getLimitDepthMax(int M, int depthModeM, int window, int offset);
int getLimitDepthMModeMin(int M, int depth, int window, int offset);
int getLimitDepthMModeMax(int M, int depth, int window, int offset);
int getDepthModeM(int M, int unit, int depth, int window, int offset);
int checkValidGate(int M, int unit, int window, int depthModeM, int offset);

// M-mode depth remembered per probe frequency and unit.
void initParamKavirex();
int* getCurrentDepthModeMEntry(int unit, int freqCode);
void setCurrentDepthModeM();

// The 7-byte M-mode parameter record stored with each M-mode column.
void recordParamModeM(uint8_t record[7], int unit, int channel);
int recupParamModeM(const uint8_t record[7], int unit, int channel);

// What a depth change leaves the control that made it to show: the rules
// below move the gates and program the board, the caller repaints.
struct DepthChange {
  int result = 0;         // 0, or -1 when the pair's gap would exceed 32 (no change)
  bool modeMMarks = false;  // M-mode: the gate's marks and the speed limits moved too
  int offset = 0;         // emission offset the M-mode marks are placed with
};
DepthChange adjustDepthSpectre(int channel, int newDepth);
// A slider or pointer position of the depth (a row of the M-mode depth
// scale): the depth, then the resolution it allows (the board is told both;
// the caller repaints the parameters too).
DepthChange adjustDepth(int sliderValue, int channel);
