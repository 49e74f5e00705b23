/*
 * Flips the embolus flag of the current event on a double click, then redoes what depends on it:
 * the trend array, its curve, the event view, the caption and the histogram. The trend is not
 * corrected by one but rebuilt from the whole event list, sorted into seconds and summed up. Both
 * functions work on the shared tab_event and nb_event, and the array has to be refilled before the
 * curve is redrawn.
 */
#include "monitor/emboli/event_reclassify.h"

#include <vector>

#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/event_list.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/save_state.h"
#include "monitor/trends/trend_curves.h"

namespace {

constexpr int kColumnsPerSecond = 200;
constexpr int kIgnored = 2;

bool doubleClickReleased(const PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  return ev && ev->type == Ph_EV_BUT_RELEASE && ev->data.ptr.click_count == 2;
}

}  // namespace

int on_renameEmbole(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (!doubleClickReleased(cbinfo)) return Pt_CONTINUE;
  if (fftStarted == 1 || nb_event <= 0 || flag_event != 1) return kIgnored;
  if (num_current_event < 0 || num_current_event >= nb_event) return kIgnored;
  EventRecord* ev = tab_event[num_current_event];
  if (!ev) return kIgnored;
  // ev->type keeps the class found at detection and just the detail flag flips, so a second double
  // click restores the event.
  if (ev->type <= EVENT_EMBOLE && ev->detail) {
    EmboleEvent& e = static_cast<EventDetail*>(ev->detail)->embole;
    e.embolus = e.embolus == 1 ? 0 : 1;
    // The stored monitoring no longer holds what the operator sees.
    if (flag_monitoring_saved == 2) {
      flag_monitoring_saved = 1;
      showMonitoringSaveState();
    }
  }
  fillTabEmbole();
  redrawTrendEmbole();
  gotoCurrentEvent();
  showTypeEvent(ev);
  drawUserHistogram();
  return 0;
}

void fillTabEmbole() {
  const long columns = nb_col_env;
  if (columns < 2) return;
  // With 2150 columns this is 2149 / 200 + 1 = 11 entries, 0 to 10.
  long seconds = (columns - 1) / kColumnsPerSecond + 1;  // entries 0 .. last whole second below nb_col_env
  if (seconds > kTrendSeconds) seconds = kTrendSeconds;
  // Each embolus counts from the first second that ends after it opened.
  std::vector<uint32_t> opened(size_t(seconds) + 1, 0);
  for (int i = 0; i < nb_event; ++i) {
    const EventRecord* ev = tab_event[i];
    if (!ev || ev->type > EVENT_EMBOLE || !ev->detail) continue;
    if (static_cast<const EventDetail*>(ev->detail)->embole.embolus != 1) continue;
    // An opening at column 199 counts from entry 1, one at column 200 from entry 2; one in the
    // last second finds no entry and is left out.
    const long first = ev->time < 0 ? 0 : long(ev->time) / kColumnsPerSecond + 1;
    if (first < seconds) ++opened[size_t(first)];
  }
  uint32_t total = 0;
  for (long k = 0; k < seconds; ++k) {
    total += opened[size_t(k)];
    tab_embole[k] = total;
  }
}
