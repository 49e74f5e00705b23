#include "monitor/seams/recording_control_seams.h"

void affSpeed() {}
void blockFilterControl(int) {}
void moveSliderSpeedValue(int, int) {}
void upgradeBufferSpectre(int) {}
void gotoPreview() {}
void openDialogSaveConfig() {}
