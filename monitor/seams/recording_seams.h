// Recording: event list, trend arrays (see README.md in this folder).
#pragma once

struct TransportEvent;

void fillTrendArray();
void detectAlarmIndex();
void stopAcquisition();
void launchMsgEndMonitoring(int limit);
void showNbEvent();
void saveBufferEvent(TransportEvent* event, int lastColumn);
void scrollTrend();
int getNumColAff(long time);
void scrollTrendEmboleZoom(int seconds);
