// What the emboli work calls of the emboli pane and its alerts (see
// README.md in this folder).
#pragma once

void drawHistogram();
void affScaleEmbole();
void showModeEmbole();
void showEmbLevelValues();
// The redo question (1 = OK) and the no-spectrum alert of the off-line run.
int launchMsgRedoEmboliDetection();
void launchMsgUnableToRedoEmboliDetection();
