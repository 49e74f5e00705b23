// Beat detection on the envelope of one direction: the recent envelope is
// correlated with a fixed template of one systolic peak; when the
// correlation has passed its maximum the beat's systole and end-diastole are
// located in the history and written into the column as distances back.
#pragma once
#include <cstdint>

#include "common/processing/colonne_spectre.h"

inline constexpr int kCorrelHistory = 300;

// Beat-detector record of one gate and direction (`ParamCorrel`, `ParamCorrelN`).
struct StructCorrelSpectre {
  int32_t riseCount;
  int32_t fallCount;
  float correlMax;
  float correlMaxPrev;
  float spare[2];  // 500.0, not used
  // The history: the last 300 envelope heights (whole numbers), oldest
  // first, at slide[start] .. slide[start + 299]. Each column moves the
  // window up by one behind its new height; once at the end of the room it
  // is moved back to the start (once in 300 columns, not every column).
  float slide[2 * kCorrelHistory];
  int32_t start;
  int32_t length;        // L: newest samples correlated, 45..300
  int32_t beatCounter;   // columns since the last beat
  int32_t beatLengthPrev;  // beat counter at the previous beat, 0 = none
  int32_t filled;          // newest history samples taken since the record was set up

  float* history() { return slide + start; }
  const float* history() const { return slide + start; }
};

void initStructCorrelSpectre(StructCorrelSpectre& rec);

// Fills `out` with a template of `length` values: zeros, a rise of `rise`
// steps of peak/rise, a fall of `fall` steps of peak/fall from the peak.
void generateBuffReferenceMax(float* out, int length, int rise, int fall, int peak);

// The program's 300-point template (rise 10, fall 45, peak 100), built once.
const float* BuffSpectreRefMax();

// Advances the detector by one column. `toProbe` enables the TO area
// measurement (forward only); direction is +1 or -1. Returns the beat flag
// written into the column (1 when a beat large enough to count was found).
int calculPositionPics(StructCorrelSpectre& rec, ColonneSpectre& column, bool toProbe, int direction);

// The correlation and decision part of calculPositionPics.
int calculCorrelationSpectre(StructCorrelSpectre& rec, ColonneSpectre& column, bool toProbe,
                             int direction);

int recupPosSystole(const float* h, int offset);
int recupPosDiastole(const float* h, int systole, int length);
// Rise area from end-diastole to systole; `riseLength` gets its length in
// columns (0 when the systolic height is not positive).
int32_t recupSigma(const float* h, int diastole, int systole, int* riseLength);
// Flow area including the rise; `flowLength` gets the flow length after the systole.
int32_t recupFlowsigma(const float* h, int32_t riseArea, int systole, int* flowLength);
int adjustBufferCorrel(int length, int beatLength, int beatLengthPrev);
