#include "monitor/emboli/emboli_histogram.h"

#include "common/emboli/emboli_counts.h"
#include "monitor/emboli/event_list.h"
#include "monitor/emboli/monitor_emboli.h"
#include "monitor/seams/emboli_seams.h"
#include "monitor/recording/event_navigation.h"

int nb_embole_max = 20;
int emb_scale_max = 50;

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
  nb_embole_max = getScaleEmboleMax(monitorEmboli.counts);
  drawHistogram();
}

void drawUserHistogram() {
  resetEmboleData();
  recountEmboliEvents(tab_event, nb_event, CurrentParamEmb, monitorEmboli.counts);
  nb_embole_max = getScaleEmboleMax(monitorEmboli.counts);
  drawHistogram();
}
