// Sound-track replay that the spine calls (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

void playSoundTrack(int mode);
void stopSoundTrack();
// The sound-track module shown (1) or hidden, and whether it is shown.
extern int mode_sound_track;
void showModuleSoundTrack(int on);
