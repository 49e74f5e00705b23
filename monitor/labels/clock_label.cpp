/*
 * Converts a time of day packed as hhmmss into seconds for a clock widget, and puts a cover over
 * it when flag_time is 0.
 */
#include "monitor/labels/clock_label.h"

#include "platform/gui/photon.h"

int flag_time = 1;

void setClock(PtWidget_t* clock, int hhmmss) {
  if (!clock) return;
  // 134502 gives 49502 seconds; -1 stays -1, since division truncates toward zero.
  const long seconds = 3600L * (hhmmss / 10000) + 60L * ((hhmmss % 10000) / 100) + hhmmss % 100;
  PtSetResource(clock, Pt_ARG_CLOCK_TIME, seconds, 0);
}

void setRealTimeClock(PtWidget_t* clock, PtWidget_t* cover, int hhmmss) {
  if (flag_time == 0) {
    if (cover) PtWidgetToFront(cover);
    return;
  }
  if (cover) PtWidgetToBack(cover);
  setClock(clock, hhmmss);
}
