// Emboli detection, the stock-event queue and the histogram (see README.md
// in this folder).
#pragma once

struct TransportEvent;

extern int nb_event_stock;  // stocked events waiting in the queue
extern int recup_label;     // 1: a marker label waits

void scruteTimerEvent();
void saveRemainingStockEvents(int lastColumn);
TransportEvent* recupStockEvent();
void addRecupEventInTabEvent(TransportEvent* event);
void setLabelMarkerEvent();
void redrawHistogram();
void drawHistogram();
