// Video and sound export of a recorded monitoring: the set-up dialog, the
// WAV file, the replay with frame capture, the encoders (the video encoder
// started as "mpeg_encode", then mp2enc and mplex through the shell), and the
// export dialog's writers for the sound (kind 6) and video (kind 4) files.
#pragma once
#include "common/export/mpeg_encode.h"
#include "platform/gui/ap_runtime.h"

int on_exportVideo(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*);
int fillDialogSetUpVideo(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t*);
int on_launchVideoCreation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_cancelGenerateVideo(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

// Encodes `frames` frames into "/tmp/<name>", then muxes it with the sound;
// 0, or -1 when the encoder failed, was cancelled or could not start.
int encodeMPEG(const char* name, int frames);
// The export dialog's writers.
int exportDataSound(const char* path);
int exportDataVideo(const char* path);
void openExportDialogMPEGFile();
void openExportDialogSoundFile();

// Registers the callbacks and the writers of kinds 4 and 6.
void registerVideoCallbacks();
