// State of the Doppler window that the key handler, the panes, the replay's
// controls and the window's blocking read.
#pragma once

// 1 while a dialog or child program holds the Doppler window.
extern int flag_window;
// Answer of the board's firmware version command.
extern int flag_error_386;
extern int externalInput;
