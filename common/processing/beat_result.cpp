#include "common/processing/beat_result.h"

#include <algorithm>
#include <iterator>

#include "common/processing/envelope.h"

void calculSigne(TraitementResult& now, const TraitementResult& prev, int ownPower, int otherPower) {
  now.trigger = nextTrigger(prev.trigger, ownPower, otherPower);
  if (now.trigger > kTriggerHigh)
    now.direction = 0;
  else if (now.trigger < kTriggerLow)
    now.direction = 1;
  else
    now.direction = prev.direction;
}

static_assert(std::size(TraitementResult{}.recentHeights) == kMinimumSpan - 1);

int representativeHeight(const int (&w)[kMinimumSpan]) {
  constexpr int kJudged = kMinimumSpan / 2;
  if (w[kJudged] >= 2 * w[kJudged + 1] - w[kJudged + 2] && w[kJudged] >= 2 * w[kJudged - 1] - w[kJudged - 2])
    return kJudged;
  for (int i = 0; i < kMinimumSpan; ++i) {
    int rank = 0;
    for (int j = 0; j < kMinimumSpan; ++j) rank += w[j] < w[i] || (w[j] == w[i] && j < i);
    if (rank == kJudged) return i;
  }
  return kJudged;  // not reached: one of the heights ranks in the middle
}

namespace {

// The column kMinimumSpan / 2 back, by its representative height. `now` may
// be `prev` itself (the pass updates its result in place): every height is
// read before the shift overwrites it.
void takeMinimum(TraitementResult& now, const TraitementResult& prev, int height) {
  const int32_t* r = prev.recentHeights;
  const int w[kMinimumSpan] = {height, r[0], r[1], r[2], r[3], r[4], r[5]};  // w[k]: k columns back
  // The representative can lower the minimum only as the judged column
  // itself (below the minimum) or as the median (four heights below it):
  // the choice, which costs most, is made only then.
  const int least = prev.minHeight;
  int below = 0;
  for (int k = 0; k < kMinimumSpan; ++k) below += w[k] < least;
  const int judged = w[kMinimumSpan / 2] < least || 2 * below > kMinimumSpan ? w[representativeHeight(w)] : least;
  now.minHeight = judged < least ? int16_t(judged) : prev.minHeight;
  for (int k = kMinimumSpan - 2; k > 0; --k) now.recentHeights[k] = prev.recentHeights[k - 1];
  now.recentHeights[0] = height;
}

void accumulate(TraitementResult& now, const TraitementResult& prev, int height, int mean) {
  // The height compares as unsigned 16-bit with the signed previous minimum.
  takeMinimum(now, prev, uint16_t(height));
  now.sumMeans = prev.sumMeans + mean;
  now.sumHeights = prev.sumHeights + height;
}

}  // namespace

void calculEnvMax(TraitementResult& now, const TraitementResult& prev, int height, int mean) {
  accumulate(now, prev, height, mean);
}

void calculEnvDir(TraitementResult& now, const TraitementResult& prev, int height, int mean,
                  int otherHeight, int otherMean) {
  if (now.direction == 0) {
    accumulate(now, prev, height, mean);
    return;
  }
  takeMinimum(now, prev, -otherHeight);
  now.sumMeans = prev.sumMeans - otherMean;
  now.sumHeights = prev.sumHeights - otherHeight;
}
