#include "monitor/processing/monitor_processing.h"

#include "devlib/board_tables.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"

namespace {

float resolutionOfCode(int code) { return calculResolution(code); }

ProcessingEnv makeEnv() {
  ProcessingEnv env;
  env.paramSpectre = &CurrentParamSpectre;
  env.deriveEnvelopeCoefs = true;
  env.emboli = &monitorEmboli;
  // Hz a bin from the gate's resolution code; without it every velocity
  // index would read 0 while the heart rate still shows.
  env.calculResolution = resolutionOfCode;
  return env;
}

}  // namespace

ProcessingEnv monitorProcessing = makeEnv();
GateProcessing gateProcessing[4];

namespace {
// Gate contexts start as initGateProcessing leaves them (correlation length 50, 4 entries).
const bool gatesReady = [] {
  for (GateProcessing& x : gateProcessing) initGateProcessing(x, 4);
  return true;
}();
}  // namespace

void setIndices(int g, int filter) {
  if (g < 0 || g > 3 || !pCurrentDopp[g]) return;
  setIndices(gateProcessing[g].indices, *pCurrentDopp[g], monitorProcessing.filter, filter);
}

void initTraitementSpectre(int g) {
  if (g < 0 || g > 3) return;
  initTraitementSpectre(monitorProcessing, gateProcessing[g]);
}
