#include "common/processing/beat_result.h"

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

namespace {

void accumulate(TraitementResult& now, const TraitementResult& prev, int height, int mean) {
  // The height compares as unsigned 16-bit with the signed previous minimum.
  const int h = uint16_t(height);
  now.minHeight = h < int(prev.minHeight) ? int16_t(h) : prev.minHeight;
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
  now.minHeight = -otherHeight < int(prev.minHeight) ? int16_t(-otherHeight) : prev.minHeight;
  now.sumMeans = prev.sumMeans - otherMean;
  now.sumHeights = prev.sumHeights - otherHeight;
}
