#include "monitor/controls/gate_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/controls/probe_view.h"
#include "monitor/display/modem_controls.h"
#include "monitor/gates/board_programming.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/gates/gate_pair.h"
#include "monitor/gates/probe_select.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/resolution.h"
#include "monitor/labels/parameter_labels.h"

namespace {

// Deepest distance between the two gates of a unit, in depth steps.
constexpr int kMaxGap = 32;
constexpr int kMaxPower = 7;
constexpr int kMaxFilter = 3;
constexpr int kMaxResolution = 9;
constexpr int kMinGateLength = 2, kMaxGateLength = 30;

bool inUse(int g) { return g >= 0 && g < 4 && pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }
DoppGate* rec(int g) { return pCurrentDopp[g]; }
int modeM() { return CurrentParamSpectre.modeM; }
uint8_t& depthModeM(int unit) { return CurrentParamSpectre.modeMValue[unit]; }
int emission(int g) { return getDeltaEmission(modeM(), rec(g)->freqCode); }

// A new depth of g that keeps its pair in order (the first gate never the
// deeper) and within the board's largest gap.
bool pairAllows(int g, int depth) {
  const int l = getCanalLinked(g);
  if (l < 0) return true;
  const int other = rec(l)->depth;
  if (std::abs(other - depth) > kMaxGap) return false;
  return rec(g)->gateNumber == 1 ? depth <= other : depth >= other;
}

// The M-mode window of g's unit: its next position in direction dir lies
// inside the limits the unit's gates leave it.
bool modeMWindowMoves(int g, int dir) {
  const DoppGate* d = rec(g);
  const int u = getCurrentKavirex(g);
  const int M = modeM();
  const int e = emission(g);
  const int md = depthModeM(u);
  if (dir > 0) return md < getLimitDepthMModeMax(M, getDepthMinMultiporte(u), d->gate, e);
  return md > getLimitDepthMModeMin(M, getDepthMaxMultiporte(u), d->gate, e);
}

void redrawModeMMarks(int g) {
  if (flag_visu_modeM != 1) return;
  for (int c : {g, getCanalLinked(g)})
    if (inUse(c)) affDepthModeM(c, rec(c)->depth, rec(c)->gate, emission(c), 1);
}

// A depth step that the M-mode window does not limit.
bool stepDepthPlain(int g, int dir, int limit) {
  DoppGate* d = rec(g);
  const int u = getCurrentKavirex(g);
  const bool inside = dir > 0 ? d->depth < limit : d->depth > limit;
  if (!inside || !pairAllows(g, d->depth + dir)) return false;
  std::printf(dir > 0 ? "current_instru->depth = %d < limit_depth_max\n" : "current_instru->depth = %d > limit_depth_min\n",
              d->depth);
  const int depth = d->depth + dir;
  // The board places the first gate through the M-mode depth of its unit.
  if (d->gateNumber == 1) {
    depthModeM(u) = uint8_t(depthModeM(u) + dir);
    setDepthModeM(u, depthModeM(u));
  }
  showDepthChange(g, adjustDepthSpectre(g, depth));
  std::printf(dir > 0 ? "depth canal %d ++\n" : "depth canal %d --\n", g);
  return true;
}

// At the edge of the M-mode window: gate and window move together.
bool stepDepthWithWindow(int g, int dir) {
  DoppGate* d = rec(g);
  const int u = getCurrentKavirex(g);
  const int md = depthModeM(u) + dir;
  if (!modeMWindowMoves(g, dir)) return false;
  const int l = getCanalLinked(g);
  if (mode_multiporte == 1 && l >= 0) {
    // The other gate of the pair must stay inside the moved window.
    const int above = rec(l)->depth - md;
    if (dir > 0 ? above <= 1 : above > 30) return false;
  }
  if (!pairAllows(g, d->depth + dir)) return false;
  depthModeM(u) = uint8_t(md);
  std::printf(dir > 0 ? "DEPTH++ : depth = %d, depth_M = %d\n" : "DEPTH-- : depth = %d, depth_M = %d\n",
              d->depth + dir, md);
  setDepthModeM(u, md);
  showDepthChange(g, adjustDepthSpectre(g, d->depth + dir));
  return true;
}

// The gates' depths that changed with a gate length, and the gap between them.
void updateGap(int unit) {
  DoppGate* s0 = rec(getNumSpectreKavirex(unit, 0));
  DoppGate* s1 = rec(getNumSpectreKavirex(unit, 1));
  const int gap = std::abs(s1->depth - s0->depth);
  s0->gap = s1->gap = uint8_t(gap);
  setGap(unit, gap);
}

// The depth that follows a new gate length: with M-mode the gate's place
// inside the M-mode window, else the unit's M-mode depth through which the
// board places the first gate.
void followGateLength(int g) {
  const DoppGate* d = rec(g);
  const int u = getCurrentKavirex(g);
  const int M = modeM();
  const int e = emission(g);
  if (M == 1) {
    const int rel = getDepthRelative(M, depthModeM(u), getDepthMinMultiporte(u), d->gate, e);
    std::printf("depth_rel = %d\n", rel);
    setDepthRelative(u, rel);
  } else {
    depthModeM(u) = uint8_t(getDepthModeM(0, u, d->depth, d->gate, e));
    setDepthModeM(u, depthModeM(u));
  }
}

// Room for a longer gate (checkValidGate's answer r): the unit's gates move
// apart when their limits allow it. False when nothing can change.
bool makeRoomForGate(int g, int r, int length) {
  const int u = getCurrentKavirex(g);
  const int M = modeM();
  const int e = emission(g);
  const int md = depthModeM(u);
  DoppGate* s0 = rec(getNumSpectreKavirex(u, 0));
  DoppGate* s1 = rec(getNumSpectreKavirex(u, 1));
  const int deepest = getLimitDepthMax(M, md, length, e);
  const int shallowest = getLimitDepthMin(M, md, length, e);
  switch (r) {
    case -2:
      if (deepest <= s0->depth) return false;
      std::printf("current_instru->gate L = %d\n", deepest);
      s0->depth = uint8_t(s0->depth + 1);
      std::printf("current_instru->gate depth_modif = %d\n", s0->depth);
      updateGap(u);
      return true;
    case -3:
      if (s1->probeType == 0) {
        if (shallowest >= s0->depth) return false;
        s0->depth = uint8_t(s0->depth - 1);
        return true;
      }
      if (shallowest >= s1->depth) return false;
      s1->depth = uint8_t(s1->depth - 1);
      updateGap(u);
      return true;
    case -5:
      if (deepest <= s0->depth || shallowest >= s1->depth) return false;
      s0->depth = uint8_t(s0->depth + 1);
      s1->depth = uint8_t(s1->depth - 1);
      updateGap(u);
      return true;
    default:
      return r >= 0;
  }
}

void setFilterOfPair(int g, int filter) {
  rec(g)->filter = uint8_t(filter);
  const int l = getCanalLinked(g);
  if (l >= 0) rec(l)->filter = uint8_t(filter);
  setFiltre(g, filter);
  affFiltre();
}

}  // namespace

void applyResolutionLimit(int g) {
  DoppGate* d = rec(g);
  const int before = d->resolution;
  getNewResolHS(d, d->resolution, modeM());
  setParamResolution(before, d->resolution, d->modeHS);
  affResolution(d->resolution);
}

void stepDepth(int g, int dir) {
  if (!inUse(g) || rec(g)->depthGated != 1) return;
  DoppGate* d = rec(g);
  const int M = modeM();
  const int u = getCurrentKavirex(g);
  const int e = emission(g);
  const int md = depthModeM(u);
  const int spectral = dir > 0 ? getLimitDepthMax(M, md, d->gate, e) : getLimitDepthMin(M, md, d->gate, e);
  int limit = spectral;
  if (mode_multiporte == 1) {
    // The first gate stays the shallower: each gate stops at the other's depth.
    const int other = getNumSpectreKavirex(u, dir > 0 ? 1 : 0);
    if (other != g && inUse(other))
      limit = dir > 0 ? std::min(limit, int(rec(other)->depth)) : std::max(limit, int(rec(other)->depth));
  }
  std::printf(dir > 0 ? "limit_depth_max = %d\n" : "limit_depth_min = %d\n", limit);
  bool moved;
  if (M == 0) {
    moved = stepDepthPlain(g, dir, limit);
  } else {
    const bool atWindowEdge = dir > 0 ? d->depth >= spectral : d->depth <= spectral;
    const bool inside = dir > 0 ? d->depth < limit : d->depth > limit;
    if (inside) {
      moved = pairAllows(g, d->depth + dir);
      if (moved) showDepthChange(g, adjustDepthSpectre(g, d->depth + dir));
    } else {
      moved = atWindowEdge && limit == spectral && stepDepthWithWindow(g, dir);
    }
    if (moved) redrawModeMMarks(g);
  }
  if (moved) applyResolutionLimit(g);
}

void stepDepthModeM(int g, int dir) {
  if (!inUse(g) || modeM() != 1) return;
  if (!modeMWindowMoves(g, dir)) return;
  const DoppGate* d = rec(g);
  const int u = getCurrentKavirex(g);
  const int M = modeM();
  depthModeM(u) = uint8_t(depthModeM(u) + dir);
  setDepthModeM(u, depthModeM(u));
  setDepthRelative(u, getDepthRelative(M, depthModeM(u), getDepthMinMultiporte(u), d->gate, emission(g)));
  redrawModeMMarks(g);
  applyResolutionLimit(g);
  affSpeedLimitations(rec(g));
}

void stepPower(int g, int dir) {
  if (!inUse(g) || rec(g)->depthGated != 1) return;
  DoppGate* d = rec(g);
  const int power = d->power + dir;
  if (power < 0 || power > kMaxPower) return;
  d->power = uint8_t(power);
  setPowerFFT(getCurrentKavirex(g), power, d->freqCode, mode_boost);
  affPower(g);
  const int l = getCanalLinked(g);
  if (l >= 0) {
    rec(l)->power = uint8_t(power);
    affPower(l);
  }
}

void stepResolution(int g, int dir) {
  if (!inUse(g)) return;
  DoppGate* d = rec(g);
  const int before = d->resolution, beforeHS = d->modeHS;
  const int wanted = before + dir;
  if (wanted < 0 || wanted > kMaxResolution) return;
  getNewResolHS(d, wanted, modeM());
  // Already at the limit the gates allow: nothing to send.
  if (d->resolution == before && d->modeHS == beforeHS) return;
  setParamResolution(before, d->resolution, d->modeHS);
  affResolution(d->resolution);
  affSpeedLimitations(d);
}

void cycleFilter(int g) {
  if (!inUse(g)) return;
  setFilterOfPair(g, (rec(g)->filter + 1) % (kMaxFilter + 1));
}

void stepFilter(int g, int dir) {
  if (!inUse(g)) return;
  const int filter = rec(g)->filter + dir;
  if (filter < 0 || filter > kMaxFilter) return;
  setFilterOfPair(g, filter);
}

void stepGateLength(int g, int dir) {
  if (!inUse(g) || rec(g)->depthGated != 1) return;
  DoppGate* d = rec(g);
  const int l = getCanalLinked(g);
  if (dir < 0) {
    if (d->gate < kMinGateLength + 1) return;
    setGateMultigateDigital(d->gate - 1, g, l);
    showGateLengths(g, l);
    followGateLength(g);
    applyResolutionLimit(g);
    return;
  }
  if (d->gate >= kMaxGateLength) {
    std::printf("gate required over GATE_MAX!\n");
    return;
  }
  const int u = getCurrentKavirex(g);
  const int length = d->gate + 1;
  const int r = checkValidGate(modeM(), u, length, depthModeM(u), emission(g));
  std::printf("current_instru->gate check = %d\n", r);
  if (!makeRoomForGate(g, r, length)) return;
  d->gate = uint8_t(length);
  std::printf("current_instru->gate set = %d\n", length);
  followGateLength(g);
  setGateMultigateDigital(length, g, l);
  showGateLengths(g, l);
  applyResolutionLimit(g);
}

void stepProbe(int g, int dir) {
  if (!inUse(g)) return;
  DoppGate* d = rec(g);
  // Gate 3, and gate 1 as the second gate of a pair, take the probe of
  // their unit's first gate.
  if (flag_monitoring == 1 || flag_extern == 1 || g == 3 || (g == 1 && d->gateNumber == 2)) return;
  saveCurrentDopp(g);
  fillStructProbeAnalog(g, getNewValidProbecodeAnalog(g, d->probeType, dir));
  showNewProbeConfig(pCurrentDopp[g]);
  if (modeReadOnly != 1 && file_mode < 2) {
    setParamDopp(CurrentParamSpectre.modeM, 1);
    startDoppler();
  }
  affParamDopp();
  soundOnAfterProbeChange();
}
