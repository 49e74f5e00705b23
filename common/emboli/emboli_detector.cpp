#include "common/emboli/emboli_detector.h"

#include <algorithm>
#include <cstring>

#include "common/emboli/multigate.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"

namespace {

StructEmbole* newCompanion(EmboliDetector& d) {
  for (int i = 0; i < kCompanionPool; ++i)
    if (!d.companionUsed[i]) {
      d.companionUsed[i] = true;
      StructEmbole& c = d.companions[i];
      std::memset(&c, 0, sizeof c);
      c.valid = 1;
      return &c;
    }
  return nullptr;  // the unit then runs without a companion
}

void freeCompanion(EmboliDetector& d, StructEmbole* c) {
  if (!c) return;
  freeCompanion(d, c->companion);
  c->companion = nullptr;
  for (int i = 0; i < kCompanionPool; ++i)
    if (&d.companions[i] == c) d.companionUsed[i] = false;
}

// Counting applies to the first gate of each unit, and to gate 1 when it
// carries the unit's single-gate probe.
bool countsForGate(int gate) {
  if (gate == 0 || gate == 2) return true;
  if (gate == 1 && pCurrentDopp[1]) return pCurrentDopp[1]->probeType == 5 || pCurrentDopp[1]->probeType == 14;
  return false;
}

// The unit's second gate has followed the embolus as many columns as the
// record: the two traces can be compared.
bool secondGateCaughtUp(const StructEmbole& r) {
  return r.companion && r.companion->active && r.companion->n >= r.n;
}

// The waiting place of a unit record; null for any other record.
StructEmbole* waitingPlaceOf(EmboliDetector& d, const StructEmbole& r) {
  if (&r == &d.current_embole_R) return &d.waiting_R;
  if (&r == &d.current_embole_L) return &d.waiting_L;
  return nullptr;
}

// A unit record due for judgement waits when its second gate, linked in the
// two-gate mode, has not followed the embolus as far yet: a burst arriving
// there later than the record's own would otherwise never be measured, and
// the record would stand as an embolus the second gate never saw. Without a
// transit (no flow) there is no lag to hold it against.
bool awaitsSecondGate(const StructEmbole& r) {
  if (!r.companion || twoGateLinkOf(r.gate) < 0 || secondGateCaughtUp(r)) return false;
  return twoGateTransit(r).known;
}

// A waiting record's wait ends when its second gate has caught up. A second
// gate that has not opened is watched for as long as a candidate may last
// from the record's opening (the late bursts the check must reject open 60
// to 250 ms after the first gate's; whatever opens later is another event);
// one that has opened is followed until it catches up, no longer than a
// candidate may last.
bool waitIsOver(const StructEmbole& w) {
  if (secondGateCaughtUp(w)) return true;
  if (w.companion && w.companion->active) return w.awaited > kEmboleMaxColumns;
  return w.n + w.awaited >= kEmboleMaxColumns;
}

void judge(EmboliDetector& d, StructEmbole& r, int gate) {
  const ParamEmb& p = CurrentParamEmb;
  int k = 0;
  if (p.classWidth > 0) {
    k = (int32_t(r.peak) - p.threshold) / p.classWidth;
    r.classBound = p.threshold + p.classWidth * k;  // before k is limited
    if (k < 0) k = 0;
    if (k > kEmboleClasses - 1) k = kEmboleClasses - 1;
  } else {
    r.classBound = p.threshold;
  }
  detectEmboleMultigate(d, r);
  detectArtefact(p, r);
  if (r.companion && r.companion->active) detectArtefact(p, *r.companion);
  if (!countsForGate(gate)) return;

  uint32_t type;
  if (r.valid && (!r.companion || !r.companion->active || r.companion->valid)) {
    if (r.side == 1) {
      ++d.counts.nb_embole_L;
      ++d.counts.tab_nb_embole_L[k];
    } else {
      ++d.counts.nb_embole_R;
      ++d.counts.tab_nb_embole_R[k];
    }
    r.valid = 1;
    type = EVENT_EMBOLE;
  } else {
    r.valid = 0;
    if (flagDontRecordArtefact) {
      resetParamEmbole(d, r);
      return;
    }
    type = EVENT_ARTEFACT;
  }
  d.save_embole = copyStructEmbole(r);
  if (d.sink) d.sink(d.sinkContext, type, d.save_embole);
  resetParamEmbole(d, r);
}

}  // namespace

void initEmboliDetector(EmboliDetector& d) {
  d = EmboliDetector{};
  resetEmboliRecords(d);
  d.current_embole_R.side = 0;
  d.current_embole_L.side = 1;
  d.current_embole = &d.current_embole_R;
}

void resetEmboliRecords(EmboliDetector& d) {
  resetParamEmbole(d, d.current_embole_R);
  resetParamEmbole(d, d.current_embole_L);
  resetParamEmbole(d, d.waiting_R);
  resetParamEmbole(d, d.waiting_L);
}

void resetParamEmbole(EmboliDetector& d, StructEmbole& r) {
  r.active = 0;
  r.peak = 0;
  r.valid = 1;
  r.n = 0;
  r.awaited = 0;
  std::memset(r.curve, 0, sizeof r.curve);
  std::memset(r.envelope, 0, sizeof r.envelope);
  std::memset(r.correl, 0, sizeof r.correl);
  freeCompanion(d, r.companion);
  r.companion = nullptr;
}

EmboleEvent copyStructEmbole(const StructEmbole& r) {
  EmboleEvent e{};
  e.active = r.active;
  e.side = r.side;
  e.classLow = r.classBound;
  e.peakDb = r.peak;
  e.energy = r.energy;
  e.peakColumn = r.peakColumn;
  e.openedAt = r.startTime;
  e.columnsFollowed = r.n;
  e.embolus = r.valid;
  return e;
}

int calculEmboleEnergy(StructEmbole& r) {
  float e = 0.0f;
  for (int i = 0; i < r.n && i < kEmboleTrace; ++i) e += float(r.curve[i]);
  r.energy = e;
  return 1;
}

namespace {

void judgeWaiting(EmboliDetector& d, StructEmbole& w) {
  judge(d, w, w.gate);
  if (w.active) resetParamEmbole(d, w);  // a gate that does not count keeps no waiting record
}

// One column of a waiting record: judged once its wait is over.
void advanceWaiting(EmboliDetector& d, StructEmbole& w) {
  if (!w.active) return;
  ++w.awaited;
  if (waitIsOver(w)) judgeWaiting(d, w);
}

// The due record steps aside with its companion: the unit's record is free
// for the next candidate. A record still waiting there is judged first.
void park(EmboliDetector& d, StructEmbole& r, StructEmbole& place) {
  if (place.active) judgeWaiting(d, place);
  std::memcpy(static_cast<void*>(&place), &r, sizeof place);
  place.awaited = 0;
  r.companion = nullptr;  // now the waiting record's
  resetParamEmbole(d, r);
}

}  // namespace

void followEmbole(EmboliDetector& d, StructEmbole& r, float value, uint16_t envelope, uint32_t column,
                  int gate, float maxCorrel, float resolutionHz) {
  const ParamEmb& p = CurrentParamEmb;
  StructEmbole* place = waitingPlaceOf(d, r);
  if (place) advanceWaiting(d, *place);
  if (!r.active && value >= float(p.threshold)) {
    // A second-gate burst from now on is the new candidate's: a record still
    // waiting for its second gate to open is judged as it stands.
    if (place && place->active && !(place->companion && place->companion->active)) judgeWaiting(d, *place);
    r.active = 1;
    r.gate = gate;
    r.n = 0;
    r.startTime = uint32_t(d.valTimeCurrent ? *d.valTimeCurrent : 0);
    r.peakColumn = column;
    r.peak = uint32_t(value);
    r.valid = 1;
    freeCompanion(d, r.companion);
    r.companion = newCompanion(d);
  }
  if (!r.active) return;
  if (r.n > kEmboleMaxColumns - 1) {  // followed more than 61 columns: dropped
    resetParamEmbole(d, r);
    return;
  }
  r.curve[r.n] = uint16_t(int(value));
  r.envelope[r.n] = envelope;
  r.correl[r.n] = maxCorrel;
  r.resolutionHz = resolutionHz;
  ++r.n;
  if (value > float(r.peak)) {
    r.peak = uint32_t(value);
    r.peakColumn = column;
  }
  calculEmboleEnergy(r);
  if (r.n > 5 && r.energy >= float(p.energyThreshold) && value <= float(p.threshold + 1) * 0.5f) {
    if (place && awaitsSecondGate(r))
      park(d, r, *place);
    else
      judge(d, r, gate);
  }
}

void detectEmbole(EmboliDetector* det, EmboleRecord which, float value, float, int16_t envelope,
                  uint32_t column, int gate, float maxCorrel, float resolutionHz) {
  if (!det) return;
  StructEmbole* r = nullptr;
  switch (which) {
    case EmboleRecord::UnitR: r = &det->current_embole_R, r->side = 0; break;
    case EmboleRecord::UnitL: r = &det->current_embole_L, r->side = 1; break;
    case EmboleRecord::CompanionR:
    case EmboleRecord::CompanionL: {
      // The second gate feeds the companion of the record waiting for it
      // and that of the unit's record.
      const bool left = which == EmboleRecord::CompanionL;
      StructEmbole& w = left ? det->waiting_L : det->waiting_R;
      if (w.active && w.companion) {
        det->current_embole = w.companion;
        followEmbole(*det, *w.companion, value, uint16_t(envelope), column, gate, maxCorrel, resolutionHz);
      }
      r = left ? det->current_embole_L.companion : det->current_embole_R.companion;
      if (r && !(left ? det->current_embole_L : det->current_embole_R).active) r = nullptr;
      break;
    }
  }
  if (r) {
    det->current_embole = r;
    followEmbole(*det, *r, value, uint16_t(envelope), column, gate, maxCorrel, resolutionHz);
  }
  det->counts.nb_tot_embole = det->counts.nb_embole_L + det->counts.nb_embole_R;
}

bool emboleInProgress(const EmboliDetector* det, EmboleRecord unitRecord) {
  if (!det) return false;
  const StructEmbole& r = unitRecord == EmboleRecord::UnitL || unitRecord == EmboleRecord::CompanionL
                              ? det->current_embole_L
                              : det->current_embole_R;
  const StructEmbole& w = &r == &det->current_embole_L ? det->waiting_L : det->waiting_R;
  return r.active == 1 || w.active == 1;
}
