/*
 * Checks the pointer, then logs three of the event's fields; input_group is not printed.
 */
#include "platform/gui/pt_window_event.h"

#include <cstdio>

int PtForwardWindowEvent(const PhWindowEvent_t* event) {
  if (!event) return -1;
  std::fprintf(stderr, "PtForwardWindowEvent event 0x%lx state %lu rid %ld\n", event->event_f, event->state_f,
               event->rid);
  return 0;
}
