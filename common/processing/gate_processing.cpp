/*
 * Resets a gate's processing state at three depths: everything, the signal detectors alone, or the
 * results and index inputs alone.
 */
#include "common/processing/gate_processing.h"

#include <cstring>

void initGateProcessing(GateProcessing& g, int nbIndexEntries) {
  g = GateProcessing{};
  // Keeps the entry count within 1..kMaxIndexEntries: 0 becomes 1.
  g.indices.count = nbIndexEntries < 1 ? 1 : (nbIndexEntries > kMaxIndexEntries ? kMaxIndexEntries : nbIndexEntries);
  initStructCorrelSpectre(g.correl);
  initStructCorrelSpectre(g.correlN);
}

// The emboli detector belongs to env, so resetting one gate resets it for each gate sharing env.
// Direction and index state stay.
void initTraitementSpectre(ProcessingEnv& env, GateProcessing& g) {
  initStructCorrelSpectre(g.correl);
  initStructCorrelSpectre(g.correlN);
  initStructCorrelEmbole(env.emboli);
  initStructEnvSpectreM1(g.env, g.envN);
}

void initTraitementSpectreEvent(ProcessingEnv& env, GateProcessing& g) { initTraitementSpectre(env, g); }

void initIndices(ProcessingEnv& env, GateProcessing& g) {
  g.result = TraitementResult{};
  g.resultN = TraitementResult{};
  g.calcul = CalculIndice{};
  g.calculN = CalculIndice{};
  resetIndexValues(g.indices);
  if (env.moduleQ7 && env.analog) initInputIndices(*env.analog);
}
