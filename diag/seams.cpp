#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

// No printed review pages yet: the examination file carries no page image.
int writeReviewPageImages(FILE*) { return 0; }

bool initBuffImgMPEG() { return true; }
void destroyBuffImgMPEG() {}
int saveFilePPM(int) { return 0; }
void exportMPEGFile() {}

// Review window: the buttons of later work.
void openReportLetter() {}
void openExportDialog() {}
void launchMsgPrintPane() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}


