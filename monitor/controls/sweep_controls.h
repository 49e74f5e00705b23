// How the spectra sweep and sit in their panes: the sweep speed, the flow
// sign (whose button turns into Redo once the board is stopped), the
// baseline, and the reprocessing of the stored columns after a change.
#pragma once
#include "platform/gui/ap_runtime.h"

// 1 -> 2 -> 4 -> 8 -> 1; anything else -> 1.
int nextSweepSpeed(int speed);
// The common sweep speed stepped (not while an event is shown); frozen,
// the page, the trend cursors and the audiogram follow.
void changeSpeedDopp();
int on_changeSpeed(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

// The active gate's flow direction inverted (not for probe types 11, 15).
void changeSigne();
// What the sign button does in a state.
enum class SignAction { Nothing, ChangeSign, CloseSoundTrack, NewAcquisition, AskSaveThenRedo };
struct SignState {
  bool archive;         // an archive opened for review (reviewingArchive)
  bool recording;       // flag_monitoring
  bool live;            // fftStarted
  bool soundTrackShown; // mode_sound_track
  bool saved;           // flag_monitoring_saved 2
};
SignAction signRedoAction(const SignState& s);
// The sign button and key: sign while live, Redo once stopped.
void activateButtonSigneRedo();
int on_changeSigne(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);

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
