// The Doppler window's key handler: the settings keys of the PC and front
// keyboards on the current vessel (decided by dopplerKey), then the board's
// follow-ups and the painters. Keys it passes on reach the examination
// commands (on_commandDopp) next.
#pragma once
#include "diag/keys/doppler_keys.h"
#include "platform/gui/ap_runtime.h"

// The window's key callback: 2 when the key was used or swallowed, 0 when
// it goes on.
int hotkeyDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// One key on the current vessel, as hotkeyDopp treats a key-down event.
int applyDopplerKey(const DopplerKey& key);

void registerHotkeyDoppCallbacks();
