// tcdmonitor's emboli detector: the one instance the processing runs, wired
// to the column clock and to the stock-event queue (pulse -2 when live),
// and the board's emboli mode of the gates.
#pragma once
#include "common/emboli/emboli_detector.h"

extern EmboliDetector monitorEmboli;

// Queues a judged candidate as a stocked event; live, wakes the GUI (-2).
void queueEmboleEvent(void* context, uint32_t type, const EmboleEvent& event);
