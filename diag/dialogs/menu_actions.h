// Actions of the Doppler window's set-up menu that need no dialog of their
// own: the keyboard-shortcut viewer and the probe's factory settings.
#pragma once
#include "diag/state/window_state.h"

// Runs "/home/keyboard_shortcut" with this program's process number, the
// Doppler window blocked until it ends. -1 when it cannot be started.
int openDialogKeyboardShortcuts();
// While acquiring: the vessel takes its probe's factory record (gain 7,
// baseline 32, noise threshold 20), the probe file is written and the
// acquisition restarted. Nothing on a frozen vessel.
void loadDefaultProbeParameters();
