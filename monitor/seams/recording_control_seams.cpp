#include "monitor/seams/recording_control_seams.h"

void affSpeed() {}
void blockFilterControl(int) {}
void moveSliderSpeedValue(int, int) {}
void upgradeBufferSpectre(int) {}
void stopClockTimeMonit() {}
void clearInputGauges() {}
int getRealTimeClock(int start, long) { return start; }
void gotoPreview() {}
void saveMarkerEvent() {}
void openDialogSaveConfig() {}
