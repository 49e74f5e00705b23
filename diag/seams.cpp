#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

bool initBuffImgMPEG() { return true; }
void destroyBuffImgMPEG() {}
int saveFilePPM(int) { return 0; }
void exportMPEGFile() {}

// Review window: the buttons of later work.
void openReportLetter() {}
void openExportDialog() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}


