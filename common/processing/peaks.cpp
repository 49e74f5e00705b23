#include "common/processing/peaks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/processing/round_value.h"

namespace {

constexpr int kNoBeatColumns = 600;
constexpr int kMinRise = 11;
constexpr int kFlowWindow = 20;  // columns of flow always counted after a TO systole
constexpr int kSystoleSearch = 46;

// Word numbers of one direction's outputs.
struct DirWords {
  int flag, endDist, sysDist, sysMinusFlow;
};
constexpr DirWords kForward{colw::kFwdBeatFlag, colw::kFwdEndDist, colw::kFwdSysDist,
                            colw::kFwdSysMinusFlow};
constexpr DirWords kReverse{colw::kRevBeatFlag, colw::kRevEndDist, colw::kRevSysDist,
                            colw::kRevSysMinusFlow};

uint16_t clampWord(int32_t v) { return uint16_t(std::clamp<int32_t>(v, 0, 65535)); }

struct Template {
  float v[kCorrelHistory];
  int first = 0;  // the first non-zero weight: the terms before it add nothing
  Template() {
    generateBuffReferenceMax(v, kCorrelHistory, 10, 45, 100);
    while (first < kCorrelHistory && v[first] == 0.0f) ++first;
  }
};

const Template& referenceTemplate() {
  static const Template t;
  return t;
}

// The history's newest samples from `from` on against the template, as the
// in-order sum gives it. Heights and weights are whole numbers: while the sum
// of |h x w| stays below 2^24 every partial sum is a whole number a float
// holds exactly, so running sums four lanes wide give that very value.
// Larger heights (an envelope of 256 bins never gives them) take the in-order
// loop.
float correlation(const float* h, const float* ref, int from) {
  using Lanes = float __attribute__((vector_size(16)));
  using Bits = uint32_t __attribute__((vector_size(16)));
  float r = 0.0f, m = 0.0f;
  int i = from;
  for (; (kCorrelHistory - i) % 8 != 0; ++i) {
    r += h[i] * ref[i];
    m += std::fabs(h[i]) * ref[i];
  }
  Lanes acc[2] = {}, mag[2] = {};
  for (; i < kCorrelHistory; i += 8)
    for (int k = 0; k < 2; ++k) {
      Lanes hv, wv;
      std::memcpy(&hv, h + i + 4 * k, sizeof hv);
      std::memcpy(&wv, ref + i + 4 * k, sizeof wv);
      acc[k] += hv * wv;
      mag[k] += Lanes(Bits(hv) & 0x7fffffffu) * wv;
    }
  const Lanes a = acc[0] + acc[1], b = mag[0] + mag[1];
  r += a[0] + a[1] + a[2] + a[3];
  m += b[0] + b[1] + b[2] + b[3];
  if (m < 16777216.0f) return r;
  r = 0.0f;
  for (i = from; i < kCorrelHistory; ++i) r += h[i] * ref[i];
  return r;
}

}  // namespace

void initStructCorrelSpectre(StructCorrelSpectre& rec) {
  rec.riseCount = 0;
  rec.fallCount = 0;
  rec.correlMax = 0.0f;
  rec.correlMaxPrev = 0.0f;
  rec.spare[0] = rec.spare[1] = 500.0f;
  rec.start = 0;
  std::fill(rec.slide, rec.slide + kCorrelHistory, 0.0f);
  rec.length = 50;
  rec.beatCounter = 0;
  rec.beatLengthPrev = 0;
  rec.filled = 0;
}

void generateBuffReferenceMax(float* out, int length, int rise, int fall, int peak) {
  std::fill(out, out + length, 0.0f);
  const int start = length - rise - fall;
  const int up = rise > 0 ? peak / rise : 0;
  const int down = fall > 0 ? peak / fall : 0;
  for (int i = 0; i < rise; ++i)
    if (start + i >= 0) out[start + i] = float(i * up);
  for (int i = 0; i < fall; ++i)
    if (start + rise + i >= 0) out[start + rise + i] = float(peak - i * down);
  for (int i = 0; i < length; ++i) out[i] = std::max(out[i], 0.0f);
}

const float* BuffSpectreRefMax() { return referenceTemplate().v; }

int calculPositionPics(StructCorrelSpectre& rec, ColonneSpectre& column, bool toProbe, int direction) {
  if (++rec.beatCounter > kNoBeatColumns) initStructCorrelSpectre(rec);
  const int16_t height = column.sw(direction > 0 ? colw::kFwdHeight : colw::kRevHeight);
  if (rec.start == kCorrelHistory) {
    std::memmove(rec.slide, rec.slide + rec.start + 1, (kCorrelHistory - 1) * sizeof(float));
    rec.start = 0;
  } else {
    ++rec.start;
  }
  rec.history()[kCorrelHistory - 1] = float(height);
  if (rec.filled < kCorrelHistory) ++rec.filled;
  const DirWords& w = direction > 0 ? kForward : kReverse;
  column.w(w.flag) = 0;
  column.w(w.endDist) = 0;
  column.w(w.sysDist) = 0;
  column.w(w.sysMinusFlow) = 0;
  column.w(colw::kFlowArea) = 0;
  column.w(colw::kRiseArea) = 0;
  return calculCorrelationSpectre(rec, column, toProbe, direction);
}

int calculCorrelationSpectre(StructCorrelSpectre& rec, ColonneSpectre& column, bool toProbe,
                             int direction) {
  const Template& ref = referenceTemplate();
  const int len = std::clamp(rec.length, 1, kCorrelHistory);
  const float r = correlation(rec.history(), ref.v, std::max(kCorrelHistory - len, ref.first));

  if (r > rec.correlMax) {  // still rising; short dips count as rise
    if (rec.fallCount >= 1 && rec.fallCount <= 19) rec.riseCount += rec.fallCount;
    rec.riseCount += 1;
    rec.correlMax = r;
    rec.fallCount = 0;
    return 0;
  }
  if (!(rec.correlMax > rec.correlMaxPrev * 0.5f)) return 0;
  const int fallBefore = rec.fallCount;
  rec.fallCount += 1;
  if (rec.fallCount <= len / 2) return 0;
  if (rec.riseCount < kMinRise) {  // too short to be a systolic peak
    rec.correlMax = 0.0f;
    rec.riseCount = 0;
    return 0;
  }

  const float* h = rec.history();
  const int s = recupPosSystole(h, fallBefore + kSystoleSearch);
  const int d = recupPosDiastole(h, s, len);
  int flowLength = 0;
  int endDist;
  if (toProbe && direction > 0) {
    int riseLength = 0;
    const int32_t rise = recupSigma(h, d, s, &riseLength);
    column.w(colw::kRiseArea) = clampWord(rise);
    column.w(colw::kFlowArea) = clampWord(recupFlowsigma(h, rise, s, &flowLength));
    endDist = (kCorrelHistory - 1 - s) + riseLength;
  } else {
    endDist = kCorrelHistory - 1 - d;
  }
  const int sysDist = kCorrelHistory - 1 - s;
  if (endDist < sysDist) return 0;  // dropped silently; the record carries on

  // A diastole in the history's empty start (before the first column after a
  // start or a reset) is no diastole: the rise from nothing there is not a
  // beat, and a cycle opened by it would give a false first heart rate.
  const bool diastoleTaken = d >= kCorrelHistory - rec.filled;
  const int flag = diastoleTaken && h[s] - h[d] >= 10.0f ? 1 : 0;
  const DirWords& w = direction > 0 ? kForward : kReverse;
  column.w(w.flag) = uint16_t(flag);
  column.w(w.endDist) = clampWord(endDist);
  column.w(w.sysDist) = clampWord(sysDist);
  column.w(w.sysMinusFlow) = clampWord(sysDist - flowLength);  // a flow past the column is not a distance

  rec.length = adjustBufferCorrel(len, rec.beatCounter, rec.beatLengthPrev);
  rec.beatLengthPrev = rec.beatCounter;
  rec.beatCounter = 0;
  rec.fallCount = 0;
  rec.riseCount = 0;
  rec.correlMaxPrev = rec.correlMax;
  rec.correlMax = 0.0f;
  return flag;
}

int recupPosSystole(const float* h, int offset) {
  const int first = std::max(290 - offset, 0);
  const int last = std::min(309 - offset, kCorrelHistory - 1);
  int best = std::clamp(300 - offset, 0, kCorrelHistory - 1);
  for (int i = first; i <= last; ++i)
    if (h[i] > float(roundValue(h[best]))) best = i;
  return best;
}

int recupPosDiastole(const float* h, int s, int length) {
  // m(c): 5-point mean of the history, defined for c = 2 .. s - 3.
  auto m = [h](int c) { return (h[c - 2] + h[c - 1] + h[c] + h[c + 1] + h[c + 2]) / 5.0f; };
  const int a = std::max(s - length / 2, 0);
  if (a >= s - 5) return a;
  int d = a;
  int v = 500;
  int p = 0;
  int q = 0;
  // The smoothed curve starts at index 2; earlier starts begin there.
  for (int i = std::max(a, 2); i <= s - 6; ++i) {
    const int r = roundValue(m(i + 1) - m(i));
    if (r >= 0 && q <= 0) {  // the smoothed curve stops falling: close the valley
      // Its slope already takes in the columns up to i + 2: where a decay
      // runs straight into the upstroke it turns two columns before the foot,
      // which then lay outside the valley (end-diastole 2 bins high).
      for (int j = i; j <= i + 2; ++j)
        if (h[j] <= float(v)) {
          v = roundValue(h[j]);
          p = j;
        }
      if (float(v) <= h[d]) d = p;
      v = 500;
    }
    if (h[i] <= float(v)) {
      v = roundValue(h[i]);
      p = i;
    }
    q = r;
  }
  return d;
}

int32_t recupSigma(const float* h, int d, int s, int* riseLength) {
  int32_t area = 0;
  for (int i = d; i < s; ++i) area = roundValue(float(area) + h[i]);
  *riseLength = h[s] > 0.0f ? roundValue(float(area) * 1.625f / h[s]) : 0;
  return area;
}

int32_t recupFlowsigma(const float* h, int32_t riseArea, int s, int* flowLength) {
  int32_t sum = riseArea;
  int j;
  bool inRange = s < 281;
  if (inRange) {
    for (int i = s; i < s + kFlowWindow; ++i) sum = roundValue(float(sum) + h[i]);
    j = s + kFlowWindow;
  } else {
    std::puts("SFipos + DELTA_PIC_TO out of range !!!");
    j = s;
  }
  bool firstPass = true;
  while (j < 290) {
    const int u = int(firstPass ? h[s] : h[j - 1]);
    firstPass = false;
    if (float(u) <= h[j + 10] && roundValue(h[j + 1] - h[j]) >= 0 && roundValue(h[j + 2] - h[j + 1]) >= 0)
      break;
    sum = roundValue(float(sum) + h[j]);
    ++j;
  }
  if (!inRange || !(h[s] > 0.0f))
    *flowLength = 0;
  else
    *flowLength = roundValue(float(sum - riseArea) * 13.0f / (8.0f * h[s]));
  return sum;
}

int adjustBufferCorrel(int length, int beatLength, int beatLengthPrev) {
  if (beatLengthPrev != 0 &&
      std::abs(roundValue(float(beatLength - beatLengthPrev) / float(beatLengthPrev))) > 1)
    return 50;
  if (beatLength < 31 || beatLength > 599) return 50;
  const int m = (3 * length + beatLength) / 4;
  return std::clamp(m, 45, 300);
}
