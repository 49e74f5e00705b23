/*
 * Rebuilds the emboli counts from the event list and redraws the histogram. Both rebuilds reset
 * first, then count, take the scale from the new counts and draw; they differ in whether the
 * events are judged again.
 */
#include "monitor/emboli/emboli_histogram.h"

#include "common/emboli/emboli_counts.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/event_list.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/state/gate_globals.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/state/monitoring_state.h"

void resetEmboleData() {
  monitorEmboli.counts = EmboliCounts{};
  nb_embole_max = 20;
  affScaleEmbole();
  drawHistogram();
  showNbEvent();
}

int resetEmboliCount() {
  resetEmboleData();
  return 0;
}

void redrawHistogram() {
  resetEmboleData();
  rejudgeEmboliEvents(tab_event, nb_event, CurrentParamEmb, monitorEmboli.counts);
  // The reset left the scale at 20, so it is taken again from the finished counts before the bars
  // are drawn.
  nb_embole_max = getScaleEmboleMax(monitorEmboli.counts);
  drawHistogram();
  // The shown event's caption follows its new class.
  if (fftStarted == 0 && flag_event == 1 && num_current_event >= 0 && num_current_event < nb_event)
    showTypeEvent(tab_event[num_current_event]);
}

void drawUserHistogram() {
  resetEmboleData();
  recountEmboliEvents(tab_event, nb_event, CurrentParamEmb, monitorEmboli.counts);
  nb_embole_max = getScaleEmboleMax(monitorEmboli.counts);
  drawHistogram();
}
