/*
 * Moves values between a DoppGate record and the core's structures, so that the core never reads
 * the record itself. Settings and chosen rows are copied in; replayed resolution and index results
 * are copied back.
 */
#include "common/processing/gate_binding.h"

#include <cstring>

// baseline and angle are read as signed bytes: a stored 226 becomes -30. resolutionHz keeps its
// default 0, so the environment has to supply calculResolution.
GateSettings gateSettingsOf(const DoppGate& d, int gate, const uint8_t* tableAffine) {
  GateSettings s;
  s.gate = gate;
  s.invert = d.signe == 1;
  s.baseline = int8_t(d.baseline);
  s.probeType = d.probeType;
  s.toProbe = isTOProbe(d.probeType);
  s.freqCode = d.freqCode;
  s.frequency = d.frequency;
  s.resolutionCode = d.resolution;
  s.modeHS = d.modeHS;
  s.diameter = d.diameter;
  s.angle = int8_t(d.angle);
  s.curveChoice = d.courbe;
  s.tableAffine = tableAffine;
  return s;
}

void storeReplayedResolution(const GateSettings& s, DoppGate& d) {
  d.resolution = uint8_t(s.resolutionCode);
  d.modeHS = uint8_t(s.modeHS);
}

void updateEmboliRouting(ProcessingEnv& env, const DoppGate* const* gates) {
  env.gate0ModeEmbole = gates[0] && gates[0]->modeEmbole == 1;
  env.linked0 = getCanalLinked(0);
  env.linked2 = getCanalLinked(2);
}

void setIndices(GateIndexTables& t, const DoppGate& d, IndexFilter& filter, int filterLevel) {
  int32_t rows[kMaxIndexEntries] = {};
  // Slots are six words apart; entries past the fourth keep row 0.
  for (int k = 0; k < 4 && k < kMaxIndexEntries; ++k) rows[k] = int32_t(d.indexChoice[6 * k]);
  setIndices(t, rows, filter, filterLevel);
}

void saveStructIndice(const GateIndexTables& t, int k, DoppGate& d) {
  if (k < 0 || k >= 4) return;
  int32_t words[6];
  // Loading the slot first preserves any word the inner call leaves alone.
  std::memcpy(words, &d.indexChoice[6 * k], sizeof words);
  saveStructIndice(t, k, words);
  std::memcpy(&d.indexChoice[6 * k], words, sizeof words);
}
