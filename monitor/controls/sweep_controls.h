// How the spectra sweep and sit in their panes: the sweep speed, the flow
// sign (its button's Redo, once the board is stopped, is the acquisition's:
// monitor/acquisition/sign_redo.h), the baseline, and the reprocessing of
// the stored columns after a change.
#pragma once
#include "platform/gui/ap_runtime.h"

// 1 -> 2 -> 4 -> 8 -> 1; anything else -> 1.
int nextSweepSpeed(int speed);
// The common sweep speed stepped (not while an event is shown); frozen,
// the page and the trend cursors follow through what the window sets at
// start-up, then the audiogram.
void changeSpeedDopp();
using FrozenSpeedFollower = void (*)();
void setFrozenSpeedFollower(FrozenSpeedFollower follower);
int on_changeSpeed(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The active gate's flow direction inverted (not for probe types 11, 15).
void changeSigne();

// The baseline one step up: position + 16 with the cursor, from 112 back
// to 0 with the cursor 112 lower.
struct BaselineStep {
  int baseline;
  int slider;
};
BaselineStep baselineStepUp(int baseline, int slider);
// The baseline button: one step up; the axis, scale and cursor follow.
int on_changeBaseLine(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// A baseline moved: the board told while live, else the stored columns
// reprocessed and redrawn.
void affPosAxe(int g);
// Gate g's frozen ring (or shown event window) processed again with its
// settings as they stand; nothing while the board acquires.
void upgradeBufferSpectre(int g);
void upgradeBufferSpectreEvent(int g);
