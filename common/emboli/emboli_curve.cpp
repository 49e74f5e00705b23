// The emboli curve: how far the brightest part of the flow rises above its
// slow background, in dB, per gate and flow direction.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/emboli/emboli_detector.h"
#include "common/processing/bin_blocks.h"
#include "common/processing/conditioning.h"

namespace {

// What a held column gives the slow reference at most: a fifth above it
// (at half again, a shower of ten emboli at 10 a second, half its columns
// held, lifted the reference by a decibel and the last emboli read lower).
constexpr float kHeldIntake = 1.2f;

// Butterworth low-pass, second order: at 0.2 of the column rate (fast) and
// at 0.002 (slow, the background reference). A fast cut at 0.08 read an
// embolus of 15-20 ms (3-4 columns) at half its rise: the short weak ones
// never reached the threshold.
constexpr double kFastB[3] = {0.206572084, 0.413144168, 0.206572084};
constexpr double kFastA[2] = {0.369527377, -0.195815713};
constexpr double kSlowB[3] = {3.91301983e-05, 7.82603965e-05, 3.91301983e-05};
constexpr double kSlowA[2] = {1.98222888, -0.982385993};

// A burst's rise above the reference falls back by at most this share a
// column: a short embolus followed at once by the fast cut would be over
// before its curve gathered the energy a candidate needs.
constexpr float kHeldFall = 0.7f;

// Where the gate's noise and the held fall live in the curve state.
constexpr int kNoiseFloor = 15;
constexpr int kHeldValue = 16;
constexpr int kHeldReference = 17;
constexpr int kNoiseMean = 18;

// The noise follows the board's levels outside the envelopes with a time
// constant of 64 columns, from bins this far from either envelope (the
// smoothing and the flow's edge reach a few bins past it). Its floor is the
// lowest level there: where flow stands it takes the noise's place, and a
// floor at the noise's mean read the emboli of a flow just above the noise
// several dB too large.
constexpr float kNoiseFloorWeight = 1.0f / 64.0f;
constexpr int kNoiseMargin = 8;

// The brightest of the smoothed bins [first, last] when it stands strictly
// above `bg`; 0 otherwise. An embolus is a narrow band: the band's mean
// rose by a fraction of its intensity and a 6-8 dB embolus read as none;
// its brightest bin against the flow's brightest reads the embolus itself.
float brightestAbove(const uint8_t* s, int first, int last, float bg) {
  first = std::max(first, 0);
  last = std::min(last, 255);
  if (first > last) return 0.0f;
  const float top = float(bin_blocks::binStats(s, first, last).maxBin);
  return top > bg ? top : 0.0f;
}

// The fast value with its held fall: the rise above `reference` is at least
// kHeldFall of the last column's rise above `previousReference`. Keeps the
// value in `state` for the next column.
float heldFall(float fast, float reference, float* state, float previousReference) {
  const float held = reference + kHeldFall * (state[kHeldValue] - previousReference);
  const float value = std::max(fast, held);
  state[kHeldValue] = value;
  return value;
}

uint16_t curveWord(float db) { return uint16_t(int(db)); }

void armWarmUp(EmboliDetector& d, int gate) {
  d.emboletimeout[gate] = 0;
  d.holdColumns[gate] = 0;
  d.warmUpSum[gate] = 0.0f;
  d.silentColumns[gate] = 0;
  d.flowRun[gate] = 0;
}

// The slow reference during the warm-up: the mean flow level of the
// warm-up's columns with flow so far, held as the slow filter's steady state
// so that the filter goes on from there (nothing seen yet: as it stands).
// Started from 0 it took seconds to settle and every start gave a false
// embolus.
float warmUpReference(EmboliDetector& d, int gate) {
  float* F = d.CbEmbF[gate];
  const int n = d.emboletimeout[gate];
  if (n == 0) return F[10];
  const float level = d.warmUpSum[gate] / float(n);
  for (int i = 7; i <= 12; ++i) F[i] = level;
  return level;
}

// The hold follows the gate's own curve as a candidate would: from the
// column it reaches the detection threshold until it falls back to the
// judgement's level. It lasts no longer than a candidate may (a lasting
// rise of the flow is no embolus, and the reference must follow it); after
// that the curve must fall back before it can hold again.
void holdWhileOpen(EmboliDetector& d, int gate, uint16_t value) {
  int32_t& h = d.holdColumns[gate];
  const ParamEmb& p = CurrentParamEmb;
  const bool fallen = float(value) <= float(p.threshold + 1) * 0.5f;
  if (h == 0) {
    if (int(value) >= p.threshold) h = 1;
  } else if (fallen) {
    h = 0;
  } else if (h > 0 && ++h > kEmboleMaxColumns) {
    h = -1;  // given up: no hold until the curve falls back
  }
}

}  // namespace

float passfilter2(const double b[3], const double a[2], float x, float* in, float* out) {
  const double y = b[0] * x + b[1] * in[0] + b[2] * in[1] + a[0] * out[0] + a[1] * out[1];
  in[2] = in[1];
  in[1] = in[0];
  in[0] = x;
  out[2] = out[1];
  out[1] = out[0];
  out[0] = float(y);
  return out[0];
}

float emboliDecibels(double fast, double slow) {
  const double y = std::max(fast, 0.0);
  // The slow reference can undershoot to 0 or below after a sudden drop of
  // flow: no ratio then.
  if (!(slow > 0.0) || !(y > slow)) return 0.0f;
  return float(20.0 * std::log10(y / slow));
}

void detectCourbeEmbolefb(EmboliDetector* det, ColonneSpectre& col, const uint8_t* s, int gate,
                          int8_t baseline) {
  if (!det || gate < 0 || gate > 3) return;
  float* F = det->CbEmbF[gate];
  float* R = det->CbEmbR[gate];
  const int base = zeroLineBin(baseline);
  const int fwd = col.w(colw::kFwdHeight);
  const int rev = col.w(colw::kRevHeight);

  // While a candidate is open the background and the slow reference hold:
  // an embolus or an artefact taken into them lowered the curve of the
  // emboli after it.
  // The curve crosses the threshold a few columns into a burst (its fast
  // filter's delay): a brightest bin twice the usual one (four times the
  // background, which follows half of it) holds them from the burst's first
  // column.
  const float peak = fwd > 5 ? float(bin_blocks::binStats(s, base + 5, std::min(base + fwd - 1, 255)).maxBin) : 0.0f;
  const bool warming = det->emboletimeout[gate] < kEmboliWarmUp;
  const bool held = det->holdColumns[gate] > 0 || (!warming && F[0] > 0.0f && 0.5f * peak >= 2.0f * F[0]);

  if (warming && det->emboletimeout[gate] == 0 && peak > 0.0f)
    F[0] = 0.5f * peak;
  else if (!held)
    F[0] = (0.5f * peak + 63.0f * F[0]) / 64.0f;

  const float m = fwd > 5 && peak > F[0] ? peak : 0.0f;
  const float weakest = std::max(kEmboliWeakestFlow, kEmboliWeakestOverNoise * (F[kNoiseMean] - F[kNoiseFloor]));
  const bool flowColumn = m >= weakest;
  if (warming && flowColumn) {  // the warm-up counts only columns with flow
    ++det->emboletimeout[gate];
    det->warmUpSum[gate] += m;
  }
  const float y = passfilter2(kFastB, kFastA, m, F + 1, F + 4);
  // Every gate against its own slow reference: a unit's second gate read
  // against its first gate's flow was lifted or lowered by any difference
  // of level between the two (depth, gain), and a dimmer second gate never
  // saw the emboli its first gate saw.
  float z;
  if (warming)
    z = warmUpReference(*det, gate);
  else if (held)  // a burst's columns enter no brighter than the judgement's level above it
    z = passfilter2(kSlowB, kSlowA, std::min(m, kHeldIntake * F[14]), F + 7, F + 10);
  else
    z = passfilter2(kSlowB, kSlowA, m, F + 7, F + 10);
  F[14] = z;
  // A reference this weak is no flow to measure against (its floor keeps the
  // ratio finite meanwhile).
  const bool weak = z < weakest;
  const float reference = std::max(z, weakest);
  const float previousReference = F[kHeldReference];
  F[kHeldReference] = reference;
  float ef = emboliDecibels(heldFall(y, reference, F, previousReference), reference);

  const int revSpan = std::max(rev, 5);
  const float mr = brightestAbove(s, base - revSpan, base - 6, F[0]);
  const float yr = passfilter2(kFastB, kFastA, mr, R + 1, R + 4);
  float er = emboliDecibels(heldFall(yr, reference, R, previousReference), reference);

  const bool flow = flowColumn && !weak;
  if (!warming) det->flowRun[gate] = flow ? det->flowRun[gate] + 1 : 0;
  // A flow the envelope loses now and then (a dim flow the display barely
  // shows) is no steady reference: its columns without flow pull the slow
  // reference down and every run of columns with flow reads as a burst.
  if (warming || weak || det->flowRun[gate] < kEmboliFlowBack) ef = er = 0.0f;
  if (!warming) {
    if (det->flowRun[gate] >= kEmboliFlowBack) {
      det->silentColumns[gate] = 0;
    } else if (!flow && ++det->silentColumns[gate] >= kEmboliSignalLoss) {
      // The signal was lost (probe slip, or a flow faded to nothing): the
      // slow reference has fallen towards 0 and would make the returning
      // flow an embolus.
      armWarmUp(*det, gate);
    }
  }
  holdWhileOpen(*det, gate, curveWord(ef));
  col.w(colw::kEmboliFwd) = curveWord(ef);
  col.w(colw::kEmboliRev) = curveWord(er);
  for (int w = 146; w <= 149; ++w) col.w(w) = 0;
  std::memcpy(det->CbEmbF_save[gate], F, sizeof det->CbEmbF_save[gate]);
  std::memcpy(det->CbEmbR_save[gate], R, sizeof det->CbEmbR_save[gate]);
}

int emboliCurveFloor(EmboliDetector* det, int gate, const uint8_t* levels, int zero, int fwd, int rev) {
  if (!det || gate < 0 || gate > 3) return 0;
  float* F = det->CbEmbF[gate];
  // What a candidate holds is no noise (an artefact lights every bin).
  if (det->holdColumns[gate] > 0) return int(F[kNoiseFloor] + 0.5f);
  int count = 0, sum = 0, lowest = 255;
  const int top = zero + fwd + kNoiseMargin, bottom = zero - rev - kNoiseMargin;
  // Bins 253-255 and 0-2 are left out, as the smoothing leaves them.
  if (top <= 252) {
    sum += bin_blocks::binStats(levels, top, 252).sum;
    lowest = std::min(lowest, bin_blocks::lowestBin(levels, top, 252));
    count += 253 - top;
  }
  if (bottom >= 3) {
    sum += bin_blocks::binStats(levels, 3, bottom).sum;
    lowest = std::min(lowest, bin_blocks::lowestBin(levels, 3, bottom));
    count += bottom - 2;
  }
  if (count >= 16) {  // a spectrum filled with flow shows no noise: the floor holds
    const float mean = float(sum) / float(count);
    const bool first = F[kNoiseMean] <= 0.0f;
    F[kNoiseFloor] = first ? float(lowest) : F[kNoiseFloor] + kNoiseFloorWeight * (float(lowest) - F[kNoiseFloor]);
    F[kNoiseMean] = first ? mean : F[kNoiseMean] + kNoiseFloorWeight * (mean - F[kNoiseMean]);
  }
  return int(F[kNoiseFloor] + 0.5f);
}

void initStructCorrelEmbole(EmboliDetector* det) {
  if (!det) return;
  std::memcpy(det->CbEmbF, det->CbEmbF_save, sizeof det->CbEmbF);
  std::memcpy(det->CbEmbR, det->CbEmbR_save, sizeof det->CbEmbR);
}

void restartEmboliWarmUp(EmboliDetector& d) {
  for (int g = 0; g < 4; ++g) armWarmUp(d, g);
}

void restartEmboliCurve(EmboliDetector& d) {
  std::memset(d.CbEmbF, 0, sizeof d.CbEmbF);
  std::memset(d.CbEmbR, 0, sizeof d.CbEmbR);
  std::memset(d.CbEmbF_save, 0, sizeof d.CbEmbF_save);
  std::memset(d.CbEmbR_save, 0, sizeof d.CbEmbR_save);
  restartEmboliWarmUp(d);
}
