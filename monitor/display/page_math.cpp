/*
 * Clamps page starts to the ring and shifts event arrows away from the window's centre near
 * recording edges or a following event.
 */
#include "monitor/display/page_math.h"

#include <algorithm>

#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/rings.h"

// With n 2, w 800 and length 12000, c 11500 gives 10400; a page longer than the ring starts at 0.
int clampPageStart(int c, int n, int w, int length) {
  const int last = std::max(0, length - n * w);
  if (c == -1 || c > last) return last;
  return std::max(c, 0);
}

bool eventArrowX(const EventArrowInput& in, int& x) {
  x = in.px;
  if (in.modeRecordEvent == 1) {
    if (in.k > in.e) x = in.px + in.e - in.k;  // an event near the start of the recording
    const long toEnd = in.nbColEnv - in.e - in.h / 2;
    if (in.w / 2 > toEnd) x = in.px + in.w / 2 - int(toEnd);  // near its end
    return true;
  }
  if (in.last) {
    const long toEnd = in.nbColEnv - in.eventColumn;
    if (in.k > toEnd) x = in.px + in.f * (in.k - int(toEnd));
    return true;
  }
  // With k 400 and the next event 100 columns on, the arrow shifts 300 steps right, less nextH for
  // an embolus.
  const int g = in.nextColumn - in.eventColumn;
  if (g < 0 && in.k > g) return false;
  if (in.k > g) x = in.px + in.f * (in.k - g - (in.nextEmbolus ? in.nextH : 0));
  return true;
}

int getNumColBeginPage(int c) { return clampPageStart(c, std::max(speedDopp, 1), raw_w, kRingLength); }
int getNumColEndPage(int c) { return pageEndColumn(c, std::max(speedDopp, 1), raw_w); }
