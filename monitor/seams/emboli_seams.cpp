#include "monitor/seams/emboli_seams.h"

#include <cstdio>

void drawHistogram() {}
void affScaleEmbole() {}
void showModeEmbole() {}
void showEmbLevelValues() {}
// Until the alert exists the question is answered OK: the operator pressed
// the button to have the detection run.
int launchMsgRedoEmboliDetection() { return 1; }
void launchMsgUnableToRedoEmboliDetection() {
  std::printf("Unable to redo emboli detection. Spectrum data not available!!!\n");
}
