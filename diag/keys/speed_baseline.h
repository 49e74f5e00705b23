// The Doppler window's sweep speed and baseline buttons: each acts as its key
// does.
#pragma once

// Next speed on the current vessel; a frozen page is redrawn (the last page
// when the displayed one no longer fits).
void changeSpeedDopp();
// Baseline one step up on the current vessel and the board; a frozen
// spectrum is processed again with it and redrawn, cursors moved.
void changeBaseLineUp();

void registerSpeedBaselineCallbacks();
