/*
 * Computes the depth and window limits of the gates and applies depth changes to the gate records
 * and the board. A slider move enters at adjustDepth, which turns it into a depth, has
 * adjustDepthSpectre limit, store and send it, and then updates the resolution. The functions
 * share the gate records reached through pCurrentDopp, the M-mode values in CurrentParamSpectre
 * and one remembered M-mode depth per unit and probe frequency. The limits take the probe's range
 * from the active gate, so num_spectre_actif must be set before they are called.
 */
#include "monitor/gates/gate_limits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/processing/round_value.h"
#include "common/records/fiche_patient.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/modem_scale.h"
#include "monitor/gates/resolution.h"

namespace {

// Width of the M-mode window, in depth steps.
constexpr int kWindowModeM = 32;

DoppGate* gateRecord(int channel) { return pCurrentDopp[channel]; }
int activeMHz() { return gateRecord(num_spectre_actif)->freqCode; }
int minP() { return getDepthMinProbe(activeMHz()); }
int maxP() { return getDepthMaxProbe(activeMHz()); }
uint8_t& modeMDepth(int unit) { return CurrentParamSpectre.modeMValue[unit]; }

}  // namespace

int getCurrentKavirex(int channel) { return channel / 2; }
int getNumGateMultigate(int channel) { return channel % 2; }
int getNumSpectreKavirex(int unit, int gate) { return 2 * unit + gate; }
int getNbMaxKavirex(int bilateral) { return bilateral == 1 ? 2 : 1; }
int getNbMaxVisibleKavirex(int bilateral) { return CurrentParamSpectre.modeM == 0 ? 0 : getNbMaxKavirex(bilateral); }
int getProbefrequencyKavirex(int unit) { return gateRecord(2 * unit)->freqCode; }
int getDepthMinMultiporte(int unit) { return gateRecord(2 * unit)->depth; }

int getDepthMaxMultiporte(int unit) {
  int linked = getCanalLinked(2 * unit);
  return gateRecord(linked >= 0 ? linked : 2 * unit)->depth;
}

// Counts 2 only if the channel has a linked gate, is itself depth-gated and the linked gate has a
// probe; otherwise 1.
int getNbPorteCanal(int channel) {
  int linked = getCanalLinked(channel);
  int n = (linked >= 0 && gateRecord(channel)->depthGated == 1 && gateRecord(linked)->probeType != 0) ? 2 : 1;
  std::printf("nb_porte = %d\n", n);
  return n;
}

int getLimitWindowMin() { return 2; }

// Distance from the start of the M-mode window to the gate's upper edge. Depth 50, M-mode depth
// 40, window 4 and offset 0 give 50 - 40 - 2 = 8. The window must not exceed 32, because
// std::clamp needs its lower bound to be no greater than its upper one.
int getDepthRelative(int M, int depthModeM, int depth, int window, int offset) {
  if (!M) return 0;
  return std::clamp(depth - depthModeM - window / 2 + offset / 2, 0, kWindowModeM - window);
}

int getLimitDepthMin(int M, int depthModeM, int window, int offset) {
  int v = minP() + window / 2 - offset / 2;
  if (M) v = std::max(v, depthModeM + window / 2 - offset / 2);
  return v;
}

// The two branches round differently for odd values. Offset 5 and window 5 take off 2 + 2 = 4
// without M-mode, but 10 / 2 = 5 with it.
int getLimitDepthMax(int M, int depthModeM, int window, int offset) {
  if (!M) return maxP() - offset / 2 - window / 2;
  return std::min(maxP() - (offset + window) / 2, depthModeM - (offset + window) / 2 + kWindowModeM);
}

int getLimitDepthMModeMin(int M, int depth, int window, int offset) {
  if (!M) return minP();
  return std::max(minP(), depth + window / 2 - kWindowModeM + offset / 2);
}

int getLimitDepthMModeMax(int M, int depth, int window, int offset) {
  if (!M) return maxP() - window / 2;
  return std::min(depth - window / 2 + offset / 2, maxP() - kWindowModeM);
}

// Returns a pointer into the globals, so callers can write through it. Code 2 and any code not
// listed share the 2 MHz entry. The unit must be 0 or 1.
int* getCurrentDepthModeMEntry(int unit, int freqCode) {
  switch (freqCode) {
    case 1: return &current_depth_M_1M[unit];
    case 4: return &current_depth_M_4M[unit];
    case 8: return &current_depth_M_8M[unit];
    case 16: return &current_depth_M_16M[unit];
    default: return &current_depth_M_2M[unit];
  }
}

void initParamKavirex() {
  for (int u = 0; u < 2; ++u)
    for (int code : {1, 2, 4, 8, 16}) *getCurrentDepthModeMEntry(u, code) = getDefaultDepthMMin();
}

// Saves each unit's M-mode depth under the frequency of its first gate, so it must run while that
// gate still has the probe the depth belongs to.
void setCurrentDepthModeM() {
  for (int u = 0; u < 2; ++u) {
    int code = gateRecord(2 * u)->freqCode;
    *getCurrentDepthModeMEntry(u, code) = modeMDepth(u);
    if (getCurrentDepthModeMEntry(u, code) == &current_depth_M_2M[u])
      std::printf("current_depth_M_2M[%d] = %d\n", u, current_depth_M_2M[u]);
  }
}

// Example in M-mode for a 2 MHz pair at 34 and 40, window 6, offset 5: the upper bound is 2 - 3 +
// 34 = 33 and the lower one max(18, 2 + 3 - 32 + 40) = 18. A remembered depth of 40 becomes 33,
// one of 10 becomes 18, and 30 is kept.
int getDepthModeM(int M, int unit, int /*depth*/, int window, int offset) {
  const int first = 2 * unit;
  const int d0 = gateRecord(first)->depth;
  const int linked = getCanalLinked(first);
  const int d1 = linked >= 0 ? gateRecord(linked)->depth : d0;
  int high, low, wanted;
  if (M) {
    high = offset / 2 - window / 2 + d0;
    // The whole 32-step window has to end inside the probe's range. With a maximum of 82 it may
    // start at 50 at the latest, so 51 is cut to 50.
    if (high >= maxP() - 31) high = maxP() - kWindowModeM;
    low = std::max(minP(), offset / 2 + window / 2 - kWindowModeM + d1);
    wanted = *getCurrentDepthModeMEntry(unit, gateRecord(first)->freqCode);
    std::printf("depth_min_kavirex = %d, default_depth_M_min = %d\n", d0, wanted);
  } else {
    high = maxP() - window / 2;
    low = minP();
    wanted = offset / 2 - window / 2 + d0;
  }
  // An empty range: high wins.
  return std::min(high, std::max(low, wanted));
}

// Returns 0 when the window fits, -1 when its size alone is wrong, -2 or -3 when it passes the
// start or the end of the M-mode window, and -5 for both. -5 needs a second gate in use; with one
// gate the start is tested first and gives -2.
int checkValidGate(int M, int unit, int window, int depthModeM, int offset) {
  if (!M) return (window >= 2 && window <= 31) ? 0 : -1;
  if (window < 2) return -1;
  const DoppGate* first = gateRecord(2 * unit);
  const DoppGate* second = gateRecord(2 * unit + 1);
  const bool secondInUse = second->probeType != 0;
  const int a = offset / 2 + first->depth;
  const int b = secondInUse ? offset / 2 + second->depth : a;
  // Both limits are doubled distances, so the full window can be compared without halving it; 64
  // is twice the 32 steps. Depths 34 and 40 with M-mode depth 30 and offset 0 give L = 8 and R =
  // 44, so a window of 10 returns -2.
  const int L = (a - depthModeM) * 2;
  const int R = (depthModeM - b) * 2 + 64;
  if (secondInUse && window > L && window > R) {
    std::printf("out of gate OUT_OF_LIMIT_GATE_MAX_L + OUT_OF_LIMIT_GATE_MAX_R !!\n");
    return -5;
  }
  if (window > L) {
    std::printf("out of gate OUT_OF_LIMIT_GATE_MAX_L !!\n");
    return -2;
  }
  if (window > R) {
    std::printf("OUT_OF_LIMIT_GATE_MAX_R !!\n");
    return -3;
  }
  return 0;
}

void recordParamModeM(uint8_t record[7], int unit, int channel) {
  const DoppGate* first = gateRecord(channel);
  const int linked = getCanalLinked(channel);
  record[0] = uint8_t(CurrentParamSpectre.modeM);
  record[1] = modeMDepth(unit);
  record[2] = CurrentParamSpectre.modeMGain[unit];
  record[3] = first->depth;
  // Byte 4 is the linked gate's depth, or the probe's minimum depth when there is no linked gate.
  record[4] = uint8_t(linked >= 0 ? gateRecord(linked)->depth : minP());
  record[5] = first->gate;
  record[6] = first->power;
}

int recupParamModeM(const uint8_t record[7], int unit, int channel) {
  // An imported ambulatory recording carries no usable parameters.
  if (CurrentPatient.typeExam == 20) return 0;
  // Stored with the columns of a buffer file: a damaged record changes nothing.
  const int mhz = gateRecord(channel)->freqCode;
  const BoardGateSettings settings{mhz, 0, record[6], record[3], record[5], 0, 0, 0};
  const char* bad = modeMSettingOutOfRange(record[0], record[1], record[2], mhz);
  if (!bad) bad = gateSettingOutOfRange(settings);
  if (bad) {
    std::printf("M-mode record: %s out of range, not used\n", bad);
    return CurrentParamSpectre.modeM;
  }
  // Writing starts only after the checks above, so a rejected record leaves no half-applied
  // values.
  modeMDepth(unit) = record[1];
  CurrentParamSpectre.modeMGain[unit] = record[2];
  DoppGate* first = gateRecord(channel);
  first->depth = record[3];
  first->gate = record[5];
  first->power = record[6];
  const int linked = getCanalLinked(channel);
  if (linked >= 0) {
    DoppGate* other = gateRecord(linked);
    other->depth = record[4];
    other->gate = record[5];
    other->power = record[6];
  }
  // The M-mode flag is returned and not stored; CurrentParamSpectre.modeM keeps its value until
  // the caller acts on the result.
  return record[0];
}

DepthChange adjustDepthSpectre(int channel, int newDepth) {
  const int unit = getCurrentKavirex(channel);
  DoppGate* r = gateRecord(channel);
  const int M = CurrentParamSpectre.modeM;
  const int offset = getDeltaEmission(M, r->freqCode);
  const int Md = modeMDepth(unit);
  const int w = r->gate;
  const int high = M ? std::min(maxP() - (offset + w) / 2, Md - (offset + w) / 2 + kWindowModeM)
                     : maxP() - w / 2 - offset / 2;
  const int low = getLimitDepthMin(M, Md, w, offset);
  // The lower limit is applied last and wins if the range is empty, the reverse of getDepthModeM.
  int depth = std::max(std::min(newDepth, high), low);

  const int linked = getCanalLinked(channel);
  if (linked >= 0) {
    DoppGate* partner = gateRecord(linked);
    // The first gate of a pair never lies deeper than the second.
    depth = r->gateNumber == 1 ? std::min(depth, int(partner->depth)) : std::max(depth, int(partner->depth));
    const int gap = std::abs(partner->depth - depth);
    // Tested before the records or the board are touched, so a refused move changes neither. With
    // the partner at 34, depth 66 gives a gap of 32 and passes, while 67 is refused.
    if (gap > kWindowModeM) {
      std::printf("new gap out of range !!! new_gap = %d > NB_PORTE_MODE_M\n", gap);
      return DepthChange{-1, false, offset};
    }
    r->gap = partner->gap = uint8_t(gap);
    std::printf("new_gap = %d\n", gap);
    setGap(unit, gap);
  }
  // Stored before the relative depth is worked out: that reads the unit's first gate, which may be
  // this very record.
  r->depth = uint8_t(depth);
  const int rel = M ? std::clamp(gateRecord(2 * unit)->depth - w / 2 - Md + offset / 2, 0, kWindowModeM - w) : 0;
  std::printf("depth_rel = %d\n", rel);
  setDepthRelative(unit, rel);

  return DepthChange{0, M != 0, offset};
}

DepthChange adjustDepth(int sliderValue, int channel) {
  DoppGate* r = gateRecord(channel);
  const int unit = getCurrentKavirex(channel);
  int depth;
  if (flag_visu_modeM == 0) {
    const int lo = getDepthMinProbe(r->freqCode), hi = getDepthMaxProbe(r->freqCode);
    // Spreads the probe's range over the full scale: for a range of 18 to 82, a slider halfway
    // along gives 32 + 18 = 50. In the zoomed view below, rows count from the unit's M-mode depth
    // instead.
    depth = roundValue(float(sliderValue) * float(hi - lo) / float(kModeMScaleRows)) + lo;
  } else {
    depth = roundValue(float(sliderValue) / kModeMZoomRowsPerStep) + modeMDepth(unit);
  }
  const DepthChange change = adjustDepthSpectre(channel, depth);
  // Kept because getNewResolHS updates the record in place, and setParamResolution needs both the
  // old and the new code.
  const int before = r->resolution;
  getNewResolHS(r, before, CurrentParamSpectre.modeM);
  setParamResolution(before, r->resolution, r->modeHS);
  return change;
}
