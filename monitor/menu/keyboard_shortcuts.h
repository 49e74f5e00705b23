// The keyboard-shortcut viewer: an external program shown over the
// monitoring window, which stays blocked until it ends.
#pragma once

void openDialogKeyboardShortcuts();
