// Sound-track replay that the spine calls (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

void playSoundTrack(int mode);
void stopSoundTrack();
