#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

void showModeEnvOutput() {}
void stopSoundTrack() {}

// Review window: the buttons of later work, the pane's pop-up menu and the
// operator change.
void openReportLetter() {}
void openPatientCard() {}
void openUserCard() {}
void openExportDialog() {}
void popupMenuPreview() {}
void changeExamOperator() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void playSoundTrack(int) {}


