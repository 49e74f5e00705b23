// The emboli histogram's counts: recount from the event list after the
// thresholds or an event's class changed, and the reset of the counts. The
// drawing itself is the emboli pane's (drawHistogram).
#pragma once
#include "monitor/state/emboli_scale.h"

// Clears every count; scale 20.
void resetEmboleData();
int resetEmboliCount();
// Re-judges every embolus and artefact of the list with CurrentParamEmb and redraws.
void redrawHistogram();
// Recounts keeping each event's own class and redraws.
void drawUserHistogram();
