// Review and replay that the spine calls: the presentation window,
// sound-track replay, page images (see README.md in this folder).
#pragma once
#include "platform/gui/ap_runtime.h"

int initPresentation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
void playSoundTrack(int mode);
void stopSoundTrack();
void freeBufferImage();
