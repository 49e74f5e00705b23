/*
 * Runs the beat analysis on the ordered ring instead of the live one, writing into the same
 * gateProcessing state, once for each flow direction.
 */
#include "monitor/replay/replay_indices.h"

#include "common/processing/beat_analysis.h"
#include "common/processing/gate_binding.h"
#include "common/records/gate_records.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"

void recomputeReplayIndices(int col) {
  for (int g = 0; g < kNbGates; ++g) {
    // A gate without a probe is skipped and keeps its earlier indices.
    if (!pCurrentDopp[g] || pCurrentDopp[g]->probeType == 0) continue;
    GateSettings s = gateSettingsOf(*pCurrentDopp[g], g, nullptr);
    traitement(monitorProcessing, gateProcessing[g], s, &bufferOrder[g * kRingLength], kRingLength, col, 1);
    traitement(monitorProcessing, gateProcessing[g], s, &bufferOrder[g * kRingLength], kRingLength, col, -1);
  }
}
