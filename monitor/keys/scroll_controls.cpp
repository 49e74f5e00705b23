/*
 * Moves the displayed position back or forward by a signed number of columns. The buttons and the
 * other entry points all reduce to one routine, which shifts the trend time when flag_monitoring
 * is 1 and the spectrum column otherwise, then calls the matching display function.
 */
#include "monitor/keys/scroll_controls.h"

#include <cstdio>
#include <cstring>

#include "monitor/display/audiogram.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/window/archive_presentation.h"

namespace {

// Moves the shown position by `columns` ring columns (negative: back).
void scrollBy(long columns) {
  flag_event = 0;
  if (flag_monitoring == 1) {
    val_time_current += columns;
    scrollTrend();
  } else {
    num_col_aff += int(columns);
    displayCurrentSpectrumData();
  }
}

long ringSpan() { return long(kRingLength) * speedDopp; }

}  // namespace

// The count is scaled by speedDopp: n = 20 at speed 2 moves 40 columns back.
void scrollLeft(int n) { scrollBy(-long(n) * speedDopp); }
void scrollRight(int n) { scrollBy(long(n) * speedDopp); }
void scrollHome() { scrollBy(-ringSpan()); }
void scrollEnd() { scrollBy(ringSpan()); }

void scrollFullHome() {
  if (flag_monitoring == 1) {
    // The distance is the current nb_col_env, taken as columns already and so not multiplied by
    // speedDopp.
    scrollBy(-nb_col_env.load());
    std::printf("--> scroll full home!\n");
  } else {
    scrollBy(-ringSpan());
  }
}

void scrollFullEnd() {
  if (flag_monitoring == 1) {
    scrollBy(nb_col_env.load());
    std::printf("--> scroll full end!\n");
  } else {
    scrollBy(ringSpan());
  }
}

int hotkeyButtonDopp(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  const char* name = widget ? ApName(widget) : nullptr;
  if (!name) return Pt_CONTINUE;
  const int step = flag_audiogramme == 1 ? 1 : 20;
  void (*scroll)(int) = nullptr;
  int n = 0;
  // Home and End shift by half of raw_w, not to the ends: a raw_w of 800 gives n = 400, before
  // speedDopp scaling.
  if (std::strcmp(name, "PtButtonShiftLeft") == 0) scroll = scrollLeft, n = step;
  else if (std::strcmp(name, "PtButtonShiftRight") == 0) scroll = scrollRight, n = step;
  else if (std::strcmp(name, "PtButtonShiftHome") == 0) scroll = scrollLeft, n = raw_w / 2;
  else if (std::strcmp(name, "PtButtonShiftEnd") == 0) scroll = scrollRight, n = raw_w / 2;
  else return Pt_CONTINUE;
  // During a replay a known button is consumed without moving; unknown names have already
  // continued.
  if (fftTimerStarted == 1) return Pt_CONSUME;
  // Another page of a saved monitoring changes nothing in it.
  scroll(n);
  return Pt_CONSUME;
}
