/*
 * Gives the recording calls empty bodies; getNumColAff returns column 0 whatever time is passed.
 */
#include "monitor/seams/recording_seams.h"

void fillTrendArray() {}
void detectAlarmIndex() {}
void stopAcquisition() {}
void launchMsgEndMonitoring(int) {}
void showNbEvent() {}
void saveBufferEvent(TransportEvent*, int) {}
void scrollTrend() {}
int getNumColAff(long) { return 0; }
void scrollTrendEmboleZoom(int) {}
