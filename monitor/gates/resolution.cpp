#include "monitor/gates/resolution.h"

#include <algorithm>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"

namespace {

// The longest of the shortest column times the gates with a probe need.
int longestMinTime(int M) {
  int longest = 0;
  for (int g = 0; g < 4; ++g) {
    const DoppGate* r = pCurrentDopp[g];
    if (r->probeType == 0) continue;
    int t = getMintimeValue(M, getRealProbeFrequency(r->freqCode), r->depthGated, getNbPas(),
                            CurrentParamSpectre.modeMValue[getCurrentKavirex(g)], r->depth, r->gate);
    longest = std::max(longest, t);
  }
  return longest;
}

}  // namespace

void getNewResolHS(DoppGate* record, int wanted, int M) {
  const int limit = std::clamp(getLimitResolution(longestMinTime(M)), 0, 9);
  int resolution = std::min(wanted, limit);
  // A bilateral recording of the sound track needs one step of margin; never
  // below the slowest code.
  if (mode_bilateral == 1 && flag_record_sound_track == 1 && resolution == limit && resolution > 0) --resolution;
  resolution = std::max(resolution, 0);
  record->resolution = uint8_t(resolution);
  record->modeHS = (resolution < 3 && resolution + 2 < limit) ? 1 : 0;
}

int getResolMax(int M) { return std::min(getLimitResolution(longestMinTime(M)), 9); }

int setParamResolution(int previous, int resolution, int modeHS) {
  // Each column is stamped with its gate's resolution as it is taken: the
  // records keep the code the board samples at until the board has the new
  // one (a filter and a high-speed command come first, each awaiting its
  // answer). Columns stamped with the new code while the board still
  // sampled at the old one had their beat converted at the wrong resolution.
  for (int g = 0; g < 4; ++g) {
    DoppGate* r = pCurrentDopp[g];
    r->resolution = uint8_t(previous);
    if (resolution != previous && (r->freqCode == 1 || r->freqCode == 2))
      r->filter = uint8_t(getFiltreValue(resolution, modeHS));
  }
  const DoppGate* first = pCurrentDopp[0];
  if (first->probeType == 11 || first->probeType == 15)
    for (int g = 0; g < 4; ++g) pCurrentDopp[g]->filter = 3;
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g]->probeType != 0) setFiltre(g, pCurrentDopp[g]->filter);
  setModeHS(0, modeHS);
  const int result = setResolution(resolution + (modeHS == 1 ? 3 : 0));
  for (int g = 0; g < 4; ++g) {
    pCurrentDopp[g]->resolution = uint8_t(resolution);
    pCurrentDopp[g]->modeHS = uint8_t(modeHS);
  }
  return result;
}
