// The video and sound export of the shown vessel from the Doppler window:
// the set-up dialog "DialogSetUpVideo", the sound file written first, then
// either the export dialog with the Sound kind or a replay that captures
// the frames of the video (encoded when the replay ends).
#pragma once
#include "platform/gui/ap_runtime.h"

// The Doppler window's Export button: only on the digital board and while
// neither acquisition nor a replay runs.
int on_exportVideo(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Blocks the Doppler window and selects the remembered frame size.
int fillDialogSetUpVideo(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Sound only ghosts the size choice.
// OK: 2 (the dialog stays) when the sound file failed, else 0.
int on_launchVideoCreation(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_cancelGenerateVideo(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The grabbed rectangle of a frame size: the window's rows 0-351 (spectrum
// only) or 0-677 (full screen).
void setVideoFrameSize(int fullScreen);

void registerVideoSetupCallbacks();
