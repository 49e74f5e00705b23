// The resolution (pulse repetition) that the gates in use allow, and its
// application to the four gates and the board.
#pragma once

struct DoppGate;

// Lowers the wanted resolution code to what every gate with a probe allows
// and sets the record's resolution and high-speed mode.
void getNewResolHS(DoppGate* record, int wanted, int M);
// The highest resolution code the gates with a probe allow (at most 9).
int getResolMax(int M);
// Resolution and high-speed mode into the four records, filters by the new
// code, then setFiltre per gate, setModeHS and setResolution; the latter's result.
int setParamResolution(int previous, int resolution, int modeHS);
