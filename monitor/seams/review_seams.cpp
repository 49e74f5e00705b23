#include "monitor/seams/review_seams.h"

void initWinPresentation() {}
void playSoundTrack(int) {}
void stopSoundTrack() {}
void activateButtonPrintPage() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
void showLetterSaveState() {}
void setInfoPres(PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*, PtWidget_t*) {}
