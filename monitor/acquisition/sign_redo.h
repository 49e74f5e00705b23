// The sign button and its key: the flow sign while the board acquires, Redo
// once it is stopped (a new acquisition, or the save question first).
#pragma once
#include "platform/gui/ap_runtime.h"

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
