// Column conditioning: the in-place transforms every spectral column goes
// through before its envelopes are measured. All work on 256-byte columns.
#pragma once
#include <cstdint>

// destination[i] = source[255 - i]. Source and destination must differ.
void reverseBuffSpectre(const uint8_t* source, uint8_t* destination);

// Rotates the board's column (zero frequency at bins 127..129) so that the
// zero line comes to bin 2b. Destination may equal source.
void setColonneSpectre256(uint8_t* destination, const uint8_t* source, int8_t baseline);

// column[i] = table[column[i]].
void correctionSpectre(uint8_t* column, const uint8_t* table);

// The column as it enters the processing, in one pass: the board's column
// (reversed when `invert`), its zero-frequency bins 127..129 cleared, rotated
// to the baseline and taken through the gate's table (null: none). The same
// as reverseBuffSpectre, clearing, setColonneSpectre256 and correctionSpectre
// one after the other. `out` must not overlap `raw`. With `untabled`, that
// receives the same column before the table (the board's levels, which the
// display table saturates).
void conditionColumn(const uint8_t* raw, bool invert, int8_t baseline, const uint8_t* table, uint8_t* out,
                     uint8_t* untabled = nullptr);

// 7-bin moving average: output bins 4..252 = mean of input bins i-3..i+3
// (integer division), bins 0..3 and 253..255 = 0.
void setSmoothingSpectrum(const uint8_t* input, uint8_t* output);

// The 7-bin moving average of the levels above `floor` (max(0, v - floor)),
// as setSmoothingSpectrum gives it, for output bins first..last only (bins
// outside 4..252 among them 0); the other output bins are left as they are.
void setSmoothingAboveFloor(const uint8_t* input, uint8_t* output, int floor, int first, int last);

// Outside the envelopes (forward height `fwdHeight`, reverse `revHeight`,
// zero line `zero`) the column takes the smoothed values.
void setSmoothingBackground(uint8_t* column, const uint8_t* smoothed, int fwdHeight, int revHeight,
                            int zero);

// The zero line of baseline b: bin 2b, modulo 256.
inline int zeroLineBin(int8_t baseline) { return (2 * int(baseline)) & 0xFF; }
