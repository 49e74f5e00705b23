/*
 * Mirrors a slider's range, so that its maximum stands at the top of the scale.
 */
#include "common/display/depth_slider.h"

namespace {

void rangeOf(PtWidget_t* slider, long& lo, long& hi) {
  lo = slider ? PtGetLong(slider, Pt_ARG_GAUGE_MINIMUM) : 0;
  hi = slider ? PtGetLong(slider, Pt_ARG_GAUGE_MAXIMUM) : 0;
}

}  // namespace

long depthSliderValue(PtWidget_t* slider, long pixel) {
  long lo, hi;
  rangeOf(slider, lo, hi);
  // With a range of 10..110, pixel 30 gives 90, and depthSliderPixel turns 90 back into 30.
  return hi - (pixel - lo);
}

long depthSliderPixel(PtWidget_t* slider, long value) {
  long lo, hi;
  rangeOf(slider, lo, hi);
  return lo + (hi - value);
}
