#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

// No printed review pages yet: the examination file carries no page image.
int writeReviewPageImages(FILE*) { return 0; }

void showModeEnvOutput() {}
void stopSoundTrack() {}

// Review window: the buttons of later work, the pane's pop-up menu and the
// operator change.
void openReportLetter() {}
void openPatientCard() {}
void openUserCard() {}
void openExportDialog() {}
void launchMsgPrintPane() {}
void popupMenuPreview() {}
void changeExamOperator() {}

int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void playSoundTrack(int) {}


