/*
 * Shows or hides the sound-track pane by moving it, and hands its Start, Pause and Stop buttons to
 * the replay player. The handlers keep no state of their own: what a press does depends on the
 * replay state the player checks.
 */
#include "diag/replay/sound_track_pane.h"

#include "diag/intake/acquisition_thread.h"
#include "diag/replay/replay_rules.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/replay_state.h"
#include "platform/gui/photon.h"

namespace {

void placePane(short y) {
  if (PtWidget_t* pane = ApWidget("PtPaneSoundTrack")) {
    const PhPoint_t at{kPaneSoundTrackX, y};
    PtSetResource(pane, Pt_ARG_POS, &at, 0);
  }
}

}  // namespace

void showModuleSoundTrack(int on) {
  if (on == 1) {
    placePane(kPaneSoundTrackShownY);
    return;
  }
  // Stopping comes first so that no replay runs on behind a hidden pane; with none playing or
  // paused the call returns at once.
  stopSoundTrack();
  placePane(kPaneSoundTrackHiddenY);
}

int on_activateSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Cleared before the start, or timerFct would save every 8th column as a video frame and the
  // stop would encode them.
  mode_create_video = 0;
  playSoundTrack(mode_doppler == 1 ? 0 : 1);
  return Pt_CONTINUE;
}

int on_pauseSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  pauseSoundTrack();
  return Pt_CONTINUE;
}

int on_stopSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  stopSoundTrack();
  return Pt_CONTINUE;
}

int on_paneSoundTrack(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

void registerSoundTrackCallbacks() {
  ApRegisterCallback("on_activateSoundTrack", on_activateSoundTrack);
  ApRegisterCallback("on_pauseSoundTrack", on_pauseSoundTrack);
  ApRegisterCallback("on_stopSoundTrack", on_stopSoundTrack);
  ApRegisterCallback("on_paneSoundTrack", on_paneSoundTrack);
}
