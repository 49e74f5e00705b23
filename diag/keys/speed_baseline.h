// Sweep speed and baseline shift of the Doppler window, shared by its
// buttons and its keys.
#pragma once

#include "diag/board/speed_rules.h"
#include "diag/exam/proto_records.h"

// Next speed on the current vessel; a frozen page is redrawn (the last page
// when the displayed one no longer fits).
void changeSpeedDopp();
// Baseline one step up on the current vessel and the board; a frozen
// spectrum is processed again with it and redrawn, cursors moved.
void changeBaseLineUp();
// After the record's speed or baseline changed: labels, and the frozen page
// drawn again (processed again for a new baseline, cursors moved); the
// examination is marked modified.
void showSpeedDopp(ParamDop* param);
void showBaseLine(ParamDop* param);

void registerSpeedBaselineCallbacks();
