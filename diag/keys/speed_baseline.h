// Sweep speed and baseline shift of the Doppler window, shared by its
// buttons and its keys.
#pragma once

#include "diag/exam/proto_records.h"

// The sweep after `code`: 0 -> 10 -> 20 -> 30 -> 0 (any other code -> 0).
int nextSpeedCode(int code);
// Columns a display step at the sweep `code`: 1, 2, 4, 8 for 0, 10, 20, 30;
// 0 for any other code.
int speedFactorOf(int code);

// Baseline shift and the two speed-cursor positions after one step up:
// shift + 16, from 112 back to 0; the cursors follow (+16, or -112 at the
// wrap), within 0..127.
struct BaselineStep {
  int shift;
  int cursor[2];
};
BaselineStep baselineShiftUp(int shift, const int cursor[2]);
// One step down (the caller leaves a shift of 0 as it is): shift - 16, the
// cursors -16 within 0..127.
BaselineStep baselineShiftDown(int shift, const int cursor[2]);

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
