// The analog envelope output value of one processed column: the curve chosen
// by the display mask, scaled from the gate's resolution to the output scale.
#pragma once
#include <cstdint>

// words: the column as 16-bit words (word n at index n); ratio: bin width at
// the gate's resolution over bin width at the output scale's resolution;
// courbe: display curve mask (2 mean, 4 signed envelope, 1 envelope);
// forward/reverse: which envelope the display shows.
int16_t envelopeOutputValue(const int16_t* words, double ratio, int courbe, bool forward, bool reverse);

// The same for gate `gate` from the globals (resolution code of the gate,
// code_scale_resol, courbeAff, CurrentParamSpectre).
int16_t getEnvCanal(const int16_t* columnWords, int gate);
