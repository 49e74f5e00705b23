/*
 * Writes a gate pair's length, depth and gap into the records behind pCurrentDopp, then sends them
 * to the gate's unit. checkGapValid changes nothing and tests the active gate only.
 * setGapDepthDigital does not repeat that test, so a caller has to ask first.
 */
#include "monitor/gates/gate_pair.h"

#include <algorithm>

#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"

void setGateMultigateDigital(int window, int g, int l) {
  if (g < 0 || g > 3) return;
  pCurrentDopp[g]->gate = uint8_t(window);
  if (l >= 0 && l <= 3) pCurrentDopp[l]->gate = uint8_t(window);
  setWindow(getCurrentKavirex(g), window);
}

int checkGapValid(int gap, int M) {
  const int g = num_spectre_actif;
  const DoppGate& d = *pCurrentDopp[g];
  const int u = getCurrentKavirex(g);
  const int delta = getDeltaEmission(M, d.freqCode);
  const int depthM = CurrentParamSpectre.modeMValue[u];
  if (d.gateNumber == 1 && d.depth + gap > getLimitDepthMax(M, depthM, d.gate, delta)) return -1;
  if (d.gateNumber == 2 && d.depth - gap < getLimitDepthMin(M, depthM, d.gate, delta)) return -1;
  return 0;
}

void setGapDepthDigital(int depth, int gap, int g) {
  if (g < 0 || g > 3) return;
  DoppGate& d = *pCurrentDopp[g];
  const int l = getCanalLinked(g);
  const int u = getCurrentKavirex(g);
  if (l >= 0) {
    const int target = (l == 0 || l == 2) ? depth - gap : depth + gap;
    // Clamped as an int before narrowing: depth 30 with gap 40 gives -10, which becomes the
    // probe's minimum instead of wrapping to 246.
    pCurrentDopp[l]->depth = uint8_t(std::clamp(target, getDepthMinProbe(d.freqCode), getDepthMaxProbe(d.freqCode)));
    pCurrentDopp[l]->gap = uint8_t(gap);
  }
  d.depth = uint8_t(depth);
  d.gap = uint8_t(gap);
  // The unit gets one depth, that of the lower-numbered gate, so both records must be written
  // before this.
  const int lower = l >= 0 ? std::min(g, l) : g;
  setDepthModeM(u, pCurrentDopp[lower]->depth);
  setGap(u, gap);
}
