#include "common/processing/traitement_spectre.h"

#include <algorithm>
#include <cstring>

#include "common/processing/beat_analysis.h"
#include "common/processing/conditioning.h"

namespace {

void drawMarker(ColonneSpectre& out, int markerWidth, int8_t baseline) {
  const int z = zeroLineBin(baseline);
  out.bins[z] = 255;
  if (markerWidth > 1 && z + 1 < 256) out.bins[z + 1] = 255;
}

}  // namespace

void setLBasePosition(ColonneSpectre& out, int markerWidth, int8_t baseline) {
  std::memset(out.bins, 0, sizeof out.bins);
  drawMarker(out, markerWidth, baseline);
}

void traitementSpectre(ProcessingEnv& env, GateProcessing& g, const GateSettings& s,
                       const ColonneSpectre& raw, ColonneSpectre& out) {
  if (!env.resolMonitOK) return;  // stored before columns carried their resolution: shown as stored
  if (env.trendFlag && !env.recordFullSpectre && !env.eventFlag) {
    setLBasePosition(out, env.markerWidth, s.baseline);
    return;
  }
  out.w(colw::kResolution) = raw.w(colw::kResolution);
  out.w(colw::kModeHS) = raw.w(colw::kModeHS);

  // The envelopes' noise estimates are learned on the displayed levels: a
  // new display table (the clinician's gain or threshold) carries them over
  // to its own levels. Learned on a bright display and kept, an estimate
  // held the threshold above the dimmed flow for as long as the gain stayed
  // low (a side without envelope counts as noise alone); learned on a dim
  // one, it let the envelope into the brightened floor for seconds.
  const bool newTable = s.tableAffine && std::memcmp(g.envTable, s.tableAffine, sizeof g.envTable) != 0;
  uint8_t oldSmoothed[256];
  if (newTable) {
    uint8_t shown[256];
    conditionColumn(raw.bins, s.invert, s.baseline, g.envTable, shown);
    setSmoothingSpectrum(shown, oldSmoothed);
  }

  uint8_t* bins = out.bins;
  // Off-line re-detection rebuilds the curve too (flag 2), not only live detection.
  const bool curve = env.emboli && (env.flagEmbole == 1 || env.flagEmbole == 2);
  // The curve measures the board's levels, before the display table, above
  // the gate's own noise floor: the table saturates at the top of the
  // palette (an embolus over a flow the clinician shows bright read a few
  // dB, or none), and a floor fixed at the table's bottom for the default
  // display left a flow below it, shown at a raised gain, with no curve at
  // all and read every embolus above it larger than it was.
  uint8_t levels[256];
  const bool untabled = curve && s.tableAffine;
  conditionColumn(raw.bins, s.invert, s.baseline, s.tableAffine, bins, untabled ? levels : nullptr);

  ParamSpectre defaults;
  ParamSpectre* ps = env.paramSpectre;
  if (!ps) {
    initStructParamSpectre(defaults);
    ps = &defaults;
  }
  setSmoothingSpectrum(bins, g.smooth);
  if (ps->smoothing == 1) std::memcpy(bins, g.smooth, 256);

  if (newTable) {
    rescaleEnvelopeNoise(g.env, g.envN, oldSmoothed, g.smooth, s.baseline);
    std::memcpy(g.envTable, s.tableAffine, sizeof g.envTable);
  }

  if (env.deriveEnvelopeCoefs) initCoefEnveloppe(*ps, s.freqCode, s.toProbe);
  detectEnveloppeSpectref(out, g.smooth, g.env, g.envN, s.baseline, ps->coefA, ps->coefX, ps->coefS);

  const int z = zeroLineBin(s.baseline);
  setSmoothingBackground(bins, g.smooth, out.w(colw::kFwdHeight), out.w(colw::kRevHeight), z);
  detectEnvelopDir(out, g.dir);
  if (curve) {
    // The curve reads the smoothed bins from the reverse envelope (5 bins at
    // least) to the forward one: only those are made.
    uint8_t smoothLevels[256];
    if (untabled) {
      const int fwd = out.w(colw::kFwdHeight), rev = out.w(colw::kRevHeight);
      const int floor = emboliCurveFloor(env.emboli, s.gate, levels, z, fwd, rev);
      setSmoothingAboveFloor(levels, smoothLevels, floor, z - std::max(rev, 5), z + fwd - 1);
    }
    detectCourbeEmbolefb(env.emboli, out, untabled ? smoothLevels : g.smooth, s.gate, s.baseline);
  }

  if (ps->noSpectrum == 1) std::memset(bins, 0, 256);
  drawMarker(out, env.markerWidth, s.baseline);

  calculPositionPics(g.correl, out, s.toProbe, +1);
  if (!s.toProbe) calculPositionPics(g.correlN, out, false, -1);
}

void processGateColumn(ProcessingEnv& env, GateProcessing& g, GateSettings& s,
                       const ColonneSpectre& raw, ColonneSpectre* const* ring, int ringLength,
                       int column, CalculRecord* calculRow, int16_t* ioRow) {
  if (column < 0 || column >= ringLength || !ring[column]) return;
  traitementSpectre(env, g, s, raw, *ring[column]);
  traitement(env, g, s, ring, ringLength, column, +1, calculRow, ioRow);
  traitement(env, g, s, ring, ringLength, column, -1, calculRow, ioRow);
}
