// The sound-track pane of the Doppler window (PtPaneSoundTrack: Start,
// Pause, Stop playback and Export video); the buttons a replay locks are
// window/sound_track_buttons.
#pragma once
#include "diag/window/sound_track_buttons.h"  // showModeSoundTrack
#include "platform/gui/ap_runtime.h"

// Where the pane stands when shown, and below the window when hidden.
constexpr short kPaneSoundTrackX = 143;
constexpr short kPaneSoundTrackShownY = 679;
constexpr short kPaneSoundTrackHiddenY = 1000;

// 1 shows the pane; any other value stops a replay and hides it.
void showModuleSoundTrack(int on);

int on_activateSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_pauseSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_stopSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_paneSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

void registerSoundTrackCallbacks();
