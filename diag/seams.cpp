#include "diag/seams.h"

#include <cstdint>
#include <cstdio>

#include "diag/exam_deps.h"

void showModeEnvOutput() {}
void stopSoundTrack() {}

// Review window: the buttons of later work.
void openReportLetter() {}
void openExportDialog() {}

void openDialogVessel() {}
void openDialogAddNextVessel() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void playSoundTrack(int) {}


