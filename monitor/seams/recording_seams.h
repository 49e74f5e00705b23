// Recording: half-ring writer, recording start and stop, event list, trend
// arrays (see README.md in this folder).
#pragma once

struct TransportEvent;

void fillTrendArray();
void detectAlarmIndex();
void stopAcquisition();
void launchMsgEndMonitoring(int limit);
void activateWritingThread();
void* write_thread(void* arg);
void showNbEvent();
void saveBufferEvent(TransportEvent* event, int lastColumn);
void scrollTrend();
int getNumColAff(long time);
void scrollTrendEmboleZoom(int seconds);
