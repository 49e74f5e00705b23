#include "common/processing/beat_analysis.h"

#include <algorithm>
#include <limits>

#include "common/processing/round_value.h"

namespace {

struct OwnWords {
  int height, mean, power, sysDist, endDist, beatFlag;
  int otherHeight, otherMean, otherPower;
};
constexpr OwnWords kForward{colw::kFwdHeight, colw::kFwdMean,    colw::kFwdPower,
                            colw::kFwdSysDist, colw::kFwdEndDist, colw::kFwdBeatFlag,
                            colw::kRevHeight, colw::kRevMean,    colw::kRevPower};
constexpr OwnWords kReverse{colw::kRevHeight, colw::kRevMean,    colw::kRevPower,
                            colw::kRevSysDist, colw::kRevEndDist, colw::kRevBeatFlag,
                            colw::kFwdHeight, colw::kFwdMean,    colw::kFwdPower};

float gateResolution(const ProcessingEnv& env, const GateSettings& s, int code) {
  if (code < 0 || code >= 17) return 0.0f;
  return env.calculResolution ? env.calculResolution(code) : s.resolutionHz;
}

void computeIndices(ProcessingEnv& env, GateProcessing& g, int direction) {
  GateIndexTables& t = g.indices;
  const CalculIndice& in = direction > 0 ? g.calcul : g.calculN;
  StructIndice* entries = direction > 0 ? t.forward : t.reverse;
  const ParamTO& to = env.paramTO ? *env.paramTO : CurrentParamTO;
  for (int k = 0; k < t.count && k < kMaxIndexEntries; ++k) calculeindice(entries[k], in, env.filter, to);
}

// A beat's cycle held lost signal when its longest silence (no envelope on
// either side) outran the flow's own: by a single column on a flow that has
// no silence of its own (a loss that begins as the cycle ends leaves only a
// few silent columns before the beat is counted, yet its minimum reads 0),
// by kLossSilence columns on one that has (its silences vary beat to beat).
bool cycleHeldLoss(const TraitementResult& r) {
  const int margin = r.usualSilence == 0 ? 0 : kLossSilence;
  return int(r.longestSilence) > int(r.usualSilence) + margin;
}

// What the gate showed of this direction came from beats before the loss:
// no longer the flow's, it is shown invalid until a whole beat follows.
void invalidateIndices(GateProcessing& g, int direction) {
  GateIndexTables& t = g.indices;
  StructIndice* entries = direction > 0 ? t.forward : t.reverse;
  for (int k = 0; k < t.count && k < kMaxIndexEntries; ++k) entries[k].valid = 0;
}

// The beat's end-diastolic column: the peak search takes the lowest column
// of the valley, which a column the envelope lost to jitter draws to itself;
// its representative among its neighbours (representativeHeight) gives Vd.
const ColonneSpectre& endDiastoleColumn(ColonneSpectre* const* ring, int ringLength, int column, int end,
                                        int heightWord) {
  const ColonneSpectre* around[kMinimumSpan];
  int heights[kMinimumSpan];
  for (int k = 0; k < kMinimumSpan; ++k) {  // k columns back from the newest
    around[k] = ring[ringIndexBack(column, std::max(end - kMinimumSpan / 2 + k, 0), ringLength)];
    heights[k] = around[k]->w(heightWord);
  }
  return *around[representativeHeight(heights)];
}

}  // namespace

int ringIndexBack(int column, int distance, int ringLength) {
  int i = column - distance;
  if (i < 0) i += ringLength;
  if (i < 0 || i >= ringLength) i = 0;
  return i;
}

void followEmboliInput(ProcessingEnv& env, const GateSettings& s, const EmboliColumnInput& in) {
  const EmboliDispatch plan =
      emboliDispatchPlan(s.gate, env.gate0ModeEmbole, s.probeType, env.linked0, env.linked2);
  for (int i = 0; i < plan.count; ++i) {
    const EmboleRecord rec = plan.record[i];
    if (rec == EmboleRecord::CompanionR && !emboleInProgress(env.emboli, EmboleRecord::UnitR)) continue;
    if (rec == EmboleRecord::CompanionL && !emboleInProgress(env.emboli, EmboleRecord::UnitL)) continue;
    detectEmbole(env.emboli, rec, in.value, in.reverseValue, in.envelope, in.column, s.gate, in.maxCorrel,
                 in.resolutionHz);
  }
}

void launchAlgoEmboliDetection(ProcessingEnv& env, GateProcessing& g, const GateSettings& s,
                               const TraitementResult& r, int column, float resolutionHz) {
  const bool live = env.fftStarted && env.recording && env.flagEmbole == 1;
  if (!live && env.flagEmbole != 2) return;
  EmboliColumnInput in;
  in.pending = true;
  in.value = float(r.emboliF);
  in.reverseValue = float(r.emboliR);
  in.envelope = int16_t(r.fwdHeight);
  in.column = uint32_t(column);
  in.maxCorrel = g.flux.max_correl;
  in.resolutionHz = resolutionHz;
  if (env.deferredEmboli)
    env.deferredEmboli[column] = in;
  else
    followEmboliInput(env, s, in);
  if (env.nbPointsCorrelEmbole > 19 || env.nbPointsCorrelEmbole < 0) env.nbPointsCorrelEmbole = 0;
  updateFluxReflux(g.flux, env.nbPointsCorrelEmbole, float(r.emboliF), float(r.emboliR));
}

void traitement(ProcessingEnv& env, GateProcessing& g, GateSettings& s, ColonneSpectre* const* ring,
                int ringLength, int column, int direction, CalculRecord* calculRow, int16_t* ioRow) {
  if (ringLength <= 0) return;
  if (column < 0) column = 0;
  if (column >= ringLength || !ring[column]) return;
  const ColonneSpectre& col = *ring[column];
  const OwnWords& w = direction > 0 ? kForward : kReverse;
  TraitementResult& prev = direction > 0 ? g.result : g.resultN;
  CalculIndice& in = direction > 0 ? g.calcul : g.calculN;

  // Replay: the column says what the gate's resolution was.
  int resolutionCode = s.resolutionCode;
  if (env.resolutionRule == ResolutionRule::Monitoring) {
    if (!env.fftStarted && env.resolMonitOK) {
      s.resolutionCode = resolutionCode = col.w(colw::kResolution);
      s.modeHS = col.w(colw::kModeHS);
    }
  } else if (env.resolMonitOK && env.numLastColonne == 0) {
    resolutionCode = col.w(colw::kResolution);
    if (!env.fftStarted && !env.protectResol) {
      s.resolutionCode = resolutionCode;
      s.modeHS = col.w(colw::kModeHS);
    }
  }
  in.frequency = s.frequency;
  in.diameter = s.diameter;
  in.angle = s.angle;
  in.resolution = gateResolution(env, s, resolutionCode);

  // The new result is the previous one updated in place (fields a pass
  // leaves alone carry over): every field of the previous column is read
  // before or where it is written, and a copy written field by field and
  // read back whole stalled on its own stores.
  TraitementResult& r = prev;
  r.fwdHeight = col.w(colw::kFwdHeight);
  r.fwdMean = col.w(colw::kFwdMean);
  r.revHeight = col.w(colw::kRevHeight);
  r.revMean = col.w(colw::kRevMean);
  r.sysDist = col.w(w.sysDist);
  r.endDist = col.w(w.endDist);
  const bool beatFlag = col.w(w.beatFlag) == 1;
  r.flowArea = col.w(colw::kFlowArea);
  r.riseArea = col.w(colw::kRiseArea);
  r.emboliF = col.w(colw::kEmboliFwd);
  r.emboliR = col.w(colw::kEmboliRev);

  calculSigne(r, prev, col.w(w.power), col.w(w.otherPower));
  if (!(s.curveChoice & 4))
    calculEnvMax(r, prev, col.w(w.height), col.w(w.mean));
  else
    calculEnvDir(r, prev, col.w(w.height), col.w(w.mean), col.w(w.otherHeight), col.w(w.otherMean));

  if (!env.moduleQ7) {
    // Once per column: both passes carry the same curve values, and the
    // detector counts its columns (duration, 61-column limit, transit lag).
    if (direction > 0) launchAlgoEmboliDetection(env, g, s, r, column, in.resolution);
  } else if (s.gate == 0 && column % 200 == 0 && env.analog) {
    int16_t inputs[4];
    for (int k = 0; k < 4; ++k) inputs[k] = col.sw(colw::kAnalogFirst + k);
    updateInputIndices(*env.analog, inputs, env.filter);
  }

  // Silence: no envelope on either side (a TO probe's flow stops between
  // its ejections: it is not followed).
  const bool silent = r.fwdHeight == 0 && r.revHeight == 0;
  r.silentRun = silent ? uint16_t(std::min(int(r.silentRun) + 1, 65535)) : uint16_t(0);
  r.longestSilence = std::max(r.longestSilence, r.silentRun);

  // The resolution the column's heights are measured at: the clinician's
  // scale step changes what a bin is worth.
  if (!r.resolutionSeen)
    r.resolutionAge = std::numeric_limits<uint16_t>::max();  // what came before is unknown: no step in view
  else if (r.resolutionCode != resolutionCode)
    r.resolutionAge = 0;
  else if (r.resolutionAge < std::numeric_limits<uint16_t>::max())
    ++r.resolutionAge;
  r.resolutionSeen = true;
  r.resolutionCode = int16_t(resolutionCode);

  r.counter = uint16_t(prev.counter + 1);
  if (r.counter > kNoBeatLimit) {
    in.period = r.counter;
    in.noBeat = 1;
    in.sumMeans = r.sumMeans;
    in.sumHeights = r.sumHeights;
    r.counter = 0;
    r.sumMeans = r.sumHeights = 0;
    r.firstBeat = 0;
    computeIndices(env, g, direction);
  } else if (beatFlag && r.counter >= kMinBeatColumns) {
    bool spansLoss = false;
    if (!s.toProbe && cycleHeldLoss(r) && r.silentBeats + 1 < kSilentBeatsAccepted) {
      spansLoss = true;
      ++r.silentBeats;
      invalidateIndices(g, direction);
    } else {
      r.silentBeats = 0;
      r.usualSilence = r.longestSilence;
    }
    r.longestSilence = r.silentRun;
    int sys = r.sysDist;
    const int end = r.endDist;
    if (end < sys) sys = end / 2;
    bool spansResolution = false;
    if (r.firstBeat == 1 && !spansLoss) {
      const ColonneSpectre& prevBeat = *ring[ringIndexBack(column, r.counter, ringLength)];
      r.prevSysDist = prevBeat.w(w.sysDist);
      r.prevEndDist = prevBeat.w(w.endDist);
      // A beat whose columns (from the last beat's systole, or its own
      // end-diastole and the columns around it, on) straddle a resolution
      // step mixes bins of two resolutions: converted at the new one, a
      // scale step read it 30 % high. It gives no index; what the gate
      // showed stays, as the flow did not change.
      const int span = std::max({int(r.counter) + int(r.prevSysDist), end + kMinimumSpan / 2, sys});
      spansResolution = int(r.resolutionAge) < span;
    }
    if (r.firstBeat == 1 && !spansLoss && !spansResolution) {
      r.period = uint16_t(r.counter + r.prevSysDist - sys);
      in.period = r.period;
      const ColonneSpectre& sysCol = *ring[ringIndexBack(column, sys, ringLength)];
      const ColonneSpectre& endCol = endDiastoleColumn(ring, ringLength, column, end, w.height);
      if (s.toProbe) {
        const int h = sysCol.w(w.height);
        if (h != 0) {
          r.riseTime = int16_t(roundValue(float(roundValue(float(r.riseArea) * 1.625f)) / float(h)));
          r.sysToFlowEnd = int16_t(
              roundValue(float(roundValue(float(int(r.flowArea) - int(r.riseArea)) * 1.625f)) / float(h)));
          r.flowTime = int16_t(r.riseTime + r.sysToFlowEnd);
        }
      }
      in.sysHeight = sysCol.w(w.height);
      in.sysMean = sysCol.w(w.mean);
      in.edHeight = endCol.w(w.height);
      in.edMean = endCol.w(w.mean);
      in.minHeight = r.minHeight;
      in.sumMeans = r.sumMeans;
      in.sumHeights = r.sumHeights;
      in.flowTime = uint8_t(r.flowTime & 0xFF);
      in.flowArea = r.flowArea;
      in.riseTime = r.riseTime;
      computeIndices(env, g, direction);
    }
    // The next cycle's running minimum starts from the systolic height of
    // the beat just assembled or, when this one assembled none (the first
    // beat after a start or a loss only arms the measurement), from above
    // any height: the cycle's own columns give it. From the inputs' 0 after a
    // start the next cycle's minimum read 0 and its PI Vs / Vm (1.9 where its
    // Vs, Vd and Vm gave 1.2); this beat's own systole may lie before the
    // start, in columns of another time.
    const bool assembled = r.firstBeat == 1 && !spansLoss && !spansResolution;
    r.minHeight = assembled ? int16_t(in.sysHeight) : std::numeric_limits<int16_t>::max();
    r.firstBeat = spansLoss ? 0 : 1;
    r.counter = 0;
    r.sumMeans = r.sumHeights = 0;
    in.noBeat = 0;
  }

  if (env.recording && env.fftStarted && calculRow) saveBufferCalcul(col, *calculRow, env.moduleQ7 ? ioRow : nullptr);
}
