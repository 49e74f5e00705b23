#include "common/emboli/multigate.h"

#include <algorithm>

#include "common/processing/conditioning.h"
#include "common/processing/velocity.h"

float FtS_Aff(float frequency, const DoppGate& record) {
  return dopplerVelocity(frequency, 1.0f, record.frequency, float(int8_t(record.angle)));
}

int twoGateLinkOf(int gate) {
  if (gate < 0 || gate > 3 || !pCurrentDopp[gate]) return -1;
  const int linked = getCanalLinked(gate);
  if (linked < 0 || !pCurrentDopp[linked] || pCurrentDopp[linked]->gateNumber != 2) return -1;
  return linked;
}

int emboliMultigateLag(const StructEmbole& r, const StructEmbole& c) {
  const int n = r.n < 0 ? 0 : (r.n > kEmboleTrace ? kEmboleTrace : r.n);
  // Where the companion's trace starts from the record's opening.
  const long opened = c.active ? long(c.startTime) - long(r.startTime) : 0;
  const int offset = opened < 0 ? 0 : (opened > kEmboleTrace ? kEmboleTrace : int(opened));
  const int lags = std::max(n, offset + std::clamp(c.n, 0, kEmboleTrace));
  long best = 0;
  int lag = 0;
  for (int j = 0; j < lags; ++j) {
    long xc = 0;
    // Values before the companion's opening and past its trace count as 0.
    for (int i = 0; i < n; ++i) {
      const int k = j + i - offset;
      if (k >= 0 && k < kEmboleTrace) xc += long(c.curve[k]) * long(r.curve[i]);
    }
    if (xc > best) {
      best = xc;
      lag = j;
    }
  }
  return lag;
}

namespace {

// The column the middle of a record's burst stands at: the mean of its
// columns weighted by how far each curve value rises above `base`, a level
// just below the opening threshold. A gate's constant lift over its partner
// weighs nothing, and neither do the columns before a trace opened (they
// read below the threshold): the same burst on a gate that crossed the
// threshold a column before its partner has the same middle. (Weighed above
// each trace's lowest value, the earlier trace held a column the other did
// not, and a knock on both gates read half a column apart.)
double burstCentre(const StructEmbole& r, int base) {
  const int n = std::clamp(r.n, 0, kEmboleTrace);
  double sum = 0.0, weighted = 0.0;
  for (int i = 0; i < n; ++i) {
    const double w = std::max(0, int(r.curve[i]) - base);
    sum += w;
    weighted += w * double(i);
  }
  return double(r.startTime) + (sum > 0.0 ? weighted / sum : 0.5 * double(std::max(n - 1, 0)));
}

}  // namespace

float burstCentreLag(const StructEmbole& r, const StructEmbole& companion) {
  // Curve values are whole dB: a column below the threshold reads at most
  // one less.
  const int base = CurrentParamEmb.threshold - 1;
  return float(burstCentre(companion, base) - burstCentre(r, base));
}

TwoGateTransit twoGateTransit(const StructEmbole& r) {
  TwoGateTransit t;
  const int gate = r.gate;
  const int n = r.n;
  if (gate < 0 || gate > 3 || !pCurrentDopp[gate] || n <= 0) return t;
  const DoppGate& rec = *pCurrentDopp[gate];
  // The envelope heights are bins: their Doppler frequency is bins x the
  // gate's Hz a bin (taken as 1 Hz, every velocity came out some 15 times
  // too low and no transit was ever too long).
  float sum = 0.0f;
  for (int i = 0; i < n && i < kEmboleTrace; ++i) sum += float(r.envelope[i]);
  const float velocity = FtS_Aff(sum * r.resolutionHz, rec) / float(n);
  // No flow measured: no transit delay to hold the lag against.
  if (velocity == 0.0f) return t;
  float distance = float(int8_t(rec.gap));
  if (rec.freqCode == 2) distance *= rec.coefPtMM;
  distance /= 10.0f;
  const float columns = (distance / velocity) / 0.005f;
  t.known = true;
  t.deltaRef = int32_t(columns);
  t.limit = int32_t(columns / kSlowestEmbolusShare) + 1;
  // The top of the gate's forward scale: the bins above its zero line.
  const int topBins = 255 - zeroLineBin(int8_t(rec.baseline));
  const float fastest = FtS_Aff(float(topBins) * r.resolutionHz, rec);
  t.sameColumnImpossible = fastest > 0.0f && distance > 0.0f && distance / fastest >= 0.005f;
  return t;
}

int detectEmboleMultigate(EmboliDetector& d, StructEmbole& r) {
  const int gate = r.gate;
  if (gate < 0 || gate > 3 || !pCurrentDopp[gate]) return 1;
  const StructEmbole* c = r.companion;
  const bool partner = c && c->active;
  const bool twoGate = twoGateLinkOf(gate) >= 0;
  if (!partner && !twoGate) return 1;
  const TwoGateTransit t = twoGateTransit(r);
  if (t.known) d.delta_ref = t.deltaRef;
  // A second gate that never opened has nothing to measure: its trace is
  // all zeros, the lag 0, and the candidate stands on its other tests (an
  // embolus can be too small, or pass too far from the second gate's sample
  // volume, to show there). A partner that opened too late is measured
  // below: the record waited for it (emboli_detector.cpp).
  if (!partner || !t.known) return 1;
  const int lag = emboliMultigateLag(r, *c);
  // Both gates at once: faster than any blood (a knock on the probe). Told
  // by where each gate's burst stands, not by the column each crossed the
  // threshold: a gate brighter than its partner crosses it earlier in the
  // same burst, in the partner's column, and real emboli read as knocks.
  const bool atOnce = c->n > 0 && burstCentreLag(r, *c) < 0.5f;
  if (lag > t.limit || (atOnce && t.sameColumnImpossible && twoGate)) {
    r.valid = 0;
    return -1;
  }
  return 1;
}

int detectArtefact(const ParamEmb& p, StructEmbole& r) {
  double mean = 0.0;
  const int n = r.n > kEmboleTrace ? kEmboleTrace : r.n;
  if (n > 0) {
    for (int i = 0; i < n; ++i) mean += r.correl[i];
    mean /= n;
  }
  if (p.artefactLow < mean && mean < p.artefactHigh) {
    r.valid = 0;
    return -1;
  }
  return 1;
}
