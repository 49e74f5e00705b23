// White-background print mode of the window snapshot shown on the preview
// page: the dark spectrum background turns white and the white lines turn a
// near-black blue, and back. The mode is kept in the settings file.
#pragma once
#include "common/display/print_background.h"
#include "platform/gui/photon.h"

extern int white_background;  // 1: the snapshot is shown on white

// The same on the current snapshot (ImgSnapshot).
void setSnapshotBackColor(int white);


// The preview's white-background toggle (PtToggleButtonPrintWhite).
int setColorBackground(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The stored mode applied to the snapshot of the preview page.
void drawBackground();
