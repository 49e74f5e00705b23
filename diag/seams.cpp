#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

// No printed review pages yet: the examination file carries no page image.
int writeReviewPageImages(FILE*) { return 0; }

void showModeEnvOutput() {}
void stopSoundTrack() {}

// Review window: the buttons of later work, the letter's printing, the pane's pop-up menu and the
// operator change.
void openPatientCard() {}
void openUserCard() {}
void launchMsgPrintPane() {}
int launchMsgPrintLetter() { return -1; }
void popupMenuPreview() {}
void changeExamOperator() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void playSoundTrack(int) {}


