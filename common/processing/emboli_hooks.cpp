#include "common/processing/emboli_hooks.h"

EmboliDispatch emboliDispatchPlan(int gate, bool gate0ModeEmbole, int probeType, int linked0,
                                  int linked2) {
  EmboliDispatch plan;
  if ((gate == 0 && gate0ModeEmbole) || probeType == 5 || probeType == 14)
    plan.record[plan.count++] = EmboleRecord::UnitR;
  if (gate == 2)
    plan.record[plan.count++] = EmboleRecord::UnitL;
  else if (gate == 1 && linked0 == 1)
    plan.record[plan.count++] = EmboleRecord::CompanionR;
  else if (gate == 3 && linked2 == 3)
    plan.record[plan.count++] = EmboleRecord::CompanionL;
  return plan;
}

void updateFluxReflux(FluxRefluxState& st, int p, float flux, float reflux) {
  st.nonZeroFlux += int(flux != 0.0f) - int(st.BuffFlux[p] != 0.0f);
  st.BuffFlux[p] = flux;
  st.BuffReflux[p] = reflux;
  st.max_correl = 0.0f;
  if (st.nonZeroFlux == 0) return;  // no forward energy: no correlation (mostly so: the curve sits at 0 dB)
  // Oldest first: positions p + 1 onwards, wrapping.
  // The reflux values twice over, so every lag reads a plain run (no modulo
  // in the inner loop: this runs for every column of every gate).
  float a[20], b[40];
  for (int i = 0; i < 20; ++i) {
    const int at = p + 1 + i < 20 ? p + 1 + i : p + 1 + i - 20;
    a[i] = st.BuffFlux[at];
    b[i] = b[i + 20] = st.BuffReflux[at];
  }
  float energy = 0.0f;
  for (int i = 0; i < 20; ++i) energy += a[i] * a[i];
  if (energy == 0.0f) return;  // no flux: no correlation to weigh
  // All 20 lags at once, each summed in its own order (i ascending): the
  // lags are the vector lanes, so the sums stay exactly what they were. A
  // flux value of 0 adds a product of 0 (the curves are finite), which
  // leaves every sum as it is: those rows are passed.
  float x[20] = {};
  for (int i = 0; i < 20; ++i) {
    if (a[i] == 0.0f) continue;
    for (int k = 0; k < 20; ++k) x[k] += a[i] * b[i + k];
  }
  float best = 0.0f;
  for (int k = 0; k < 20; ++k)
    if (x[k] > best) best = x[k];
  st.max_correl = best / energy;
}
