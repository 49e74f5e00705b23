// The sound-track module of the monitoring window ("Wave Recorder"): its
// place, its buttons and the window buttons a replay locks.
#pragma once
#include "platform/gui/ap_runtime.h"

// Module pane positions: shown, and moved out of the window. Shown, it lies
// over the foot of the trend zone (its time labels and legend): on the
// window's last row it hid the event counter, the event's caption and the
// Menu button, which a review needs while it plays.
constexpr short kModuleSoundTrackX = 37;
constexpr short kModuleSoundTrackShownY = 637;
constexpr short kModuleSoundTrackHiddenY = 1000;

// Button states for the replay state.
void showModeSoundTrack();
// Shows (1) or hides (0) the module; hiding first pauses a running replay.
void showModuleSoundTrack(int on);
void setModuleSoundTrackON();
void setModuleSoundTrackOFF();

int on_showModuleSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_paneSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_activateSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_pauseSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_stopSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

void registerReplayCallbacks();
