// Raw spectral columns of up to four gates with emboli and artefacts of
// known truth: a steady forward flow on a noise floor; an embolus is a
// forward-only burst that raises the flow's intensity by a set number of dB
// for a few columns; an artefact a broadband burst on both sides of the zero
// line at once, on several gates together. Deterministic from a seed. Used
// by the emboli tests and benchmark.
#pragma once
#include <cstdint>
#include <vector>

#include "common/processing/colonne_spectre.h"

struct EmboliTruth {
  enum Kind : uint8_t { Embolus, Artefact };
  Kind kind = Embolus;
  uint8_t gates = 1;    // bit g: the burst shows on gate g
  long start = 0;       // first column of the burst
  int duration = 12;    // columns
  float db = 12.0f;     // rise of the flow's intensity (embolus) or burst level above it (artefact)
  int lag = 0;          // columns later on the unit's second gate (gates 1 and 3)
};

struct EmboliFlow {
  int level = 30;        // raw bin value inside the flow
  int jitter = 2;        // +- on the flow bins
  int height = 50;       // forward envelope, bins above the zero line
  int swing = 10;        // +- of the envelope over a beat (pulsatility)
  int period = 160;      // columns a beat
  int noise = 6;         // noise floor 0..noise
  int8_t baseline = 64;  // the gates' baseline the columns are made for
  uint32_t seed = 7;
};

class EmboliSignal {
 public:
  explicit EmboliSignal(const EmboliFlow& flow);

  void add(const EmboliTruth& event) { events_.push_back(event); }
  const std::vector<EmboliTruth>& truth() const { return events_; }

  // The raw column of gate g at the current column.
  void column(int gate, ColonneSpectre& raw);
  // Moves to the next column.
  void advance() { ++column_; }
  long current() const { return column_; }

  // A recording's truth: `quiet` columns of steady flow, then bursts spaced
  // `spacing` columns or more until `length`; one in `artefactEvery` is an
  // artefact on every gate, the others emboli on gate 0 or 2 of 6 to 30
  // columns and 8 to 30 dB (with the unit's second gate lagged by `lag`).
  static std::vector<EmboliTruth> schedule(long length, long quiet, int spacing, int artefactEvery, int lag,
                                           uint32_t seed);

 private:
  uint32_t random();
  EmboliFlow flow_;
  std::vector<EmboliTruth> events_;
  uint8_t toRaw_[256];
  long column_ = 0;
  uint32_t state_;
};
