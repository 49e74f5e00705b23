// The monitoring window's key handler: every key of the PC keyboard and
// every key and pedal of the front keyboard (sent as key events with the
// front-panel modifier) reaches it; the key table picks the control, which
// then acts on the active gate, the board and the labels.
#pragma once
#include "platform/gui/ap_runtime.h"

// Hot-key callback of the monitoring window: consume (2) when the key was
// used or must be swallowed (preview shown, replay running), continue (0)
// when it goes on.
int hotkeyDopp4(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The keyboard-shortcut viewer, run over the blocked windows and waited for.
void runKeyboardShortcuts();

// Registers hotkeyDopp4 and the scroll buttons' hotkeyButtonDopp.
void registerKeyHandlerCallbacks();
