/*
 * Empty sound-track calls, plus a mode flag starting at 0.
 */
#include "monitor/seams/review_seams.h"

void playSoundTrack(int) {}
void stopSoundTrack() {}
int mode_sound_track = 0;
void showModuleSoundTrack(int) {}
