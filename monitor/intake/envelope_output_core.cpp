/*
 * Picks one curve word by the mask, testing 2, then 4, then 1, and truncates the scaled value
 * toward zero.
 */
#include "monitor/intake/envelope_output.h"

int16_t envelopeOutputValue(const int16_t* words, double ratio, int courbe, bool forward, bool reverse) {
  double v = 0;
  if (courbe & 2)
    v = ratio * words[136];
  else if (courbe & 4)
    v = ratio * words[135] * 0.5 + 128;
  else if (courbe & 1)
    v = forward ? ratio * words[138] : reverse ? ratio * words[139] : 0;
  return int16_t(int(v));
}
