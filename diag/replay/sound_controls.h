// The loudspeaker controls of the Doppler window: the volume dialog
// `dialog_sound` (opened from PtButtonVolume, volume keys while open), the
// sound on/off button, and the switch of the analog envelope output.
#pragma once
#include "platform/gui/ap_runtime.h"

// 1 while dialog_sound is open.
extern int flag_dialog_sound;

int on_openSoundManager(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int fillSoundDialog(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int hotkeySound(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
int on_exitSoundManager(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
// The volume within 0..16 to the keyboard controller, the board, the slider
// and the settings file.
void setSoundVolume(int volume);

// Toggles the loudspeaker; a reply without acknowledge changes nothing.
int setSoundOnOff(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);

// Toggles the envelope output (only with the analog output option).
int on_activateEnvOutput(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*);
// The switch and its indicator by the output state; without the option the
// switch is inert and both are out of the window.
void showModeEnvOutput();

void registerSoundControlCallbacks();
