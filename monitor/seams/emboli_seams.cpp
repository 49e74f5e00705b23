#include "monitor/seams/emboli_seams.h"

int nb_event_stock = 0;
int recup_label = 0;

void scruteTimerEvent() {}
void saveRemainingStockEvents(int) {}
TransportEvent* recupStockEvent() { return nullptr; }
void addRecupEventInTabEvent(TransportEvent*) {}
void setLabelMarkerEvent() {}
void redrawHistogram() {}
void drawHistogram() {}
