/*
 * Ring arithmetic: adding `length` before a second remainder turns negative differences into
 * places from 0 to length - 1.
 */
#include "common/display/live_sweep.h"

int ringColumnBefore(int target, int back, int length) {
  return ((target - back) % length + length) % length;
}

int liveColumnsBehind(int lastDrawn, int target, int length) {
  if (lastDrawn < 0 || length <= 0) return 1;
  const int behind = ((target - lastDrawn) % length + length) % length;
  return behind <= kMaxLiveCatchUp ? behind : 1;
}
