// The sweep speed and baseline steps of the Doppler window as pure rules,
// and the sweep a vessel's speed code gives the display.
#pragma once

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

// The board's columns per pixel column from a vessel's speed code.
void setSpeedDopp(int speedCode);
