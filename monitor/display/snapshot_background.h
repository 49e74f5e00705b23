// White-background print mode of the window snapshot shown on the preview
// page: the dark spectrum background turns white and the white lines turn a
// near-black blue, and back. The mode is kept in the settings file.
#pragma once
#include "platform/gui/photon.h"

extern int white_background;  // 1: the snapshot is shown on white

// Recolours one picture in place (16-, 24- and 32-bit pixels; other sizes
// are left alone). `white` 1 whitens, 0 returns to the normal colours.
void recolourSnapshot(PhImage_t* image, int white);
// The same on the current snapshot (ImgSnapshot).
void setSnapshotBackColor(int white);

// "PrintMode" of section "Print" of the settings file: the stored mode
// (0 when absent), or -1 when the file cannot be opened.
int readPrintFlagInFile();
// Stores white_background; 1, or -1 when the file cannot be written.
int writePrintFlagInFile();

// The preview's white-background toggle (PtToggleButtonPrintWhite).
int setColorBackground(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The stored mode applied to the snapshot of the preview page.
void drawBackground();
