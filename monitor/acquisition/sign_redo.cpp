/*
 * One press is handled in two steps: the program's flags are copied into a SignState, and
 * signRedoAction picks the action from that copy alone, so the choice can be tested without
 * widgets. activateButtonSigneRedo then carries it out, and the widget callback only forwards to
 * it.
 */
#include "monitor/acquisition/sign_redo.h"

#include "monitor/acquisition/acquisition_start.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/replay/sound_track_module.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/save_state.h"

SignAction signRedoAction(const SignState& s) {
  if (s.archive) return SignAction::Nothing;
  if (s.live) return s.recording ? SignAction::Nothing : SignAction::ChangeSign;
  // Comes before the save question: with the sound track shown, an unsaved stopped recording gets
  // CloseSoundTrack, and AskSaveThenRedo only once mode_sound_track is 0.
  if (s.soundTrackShown) return SignAction::CloseSoundTrack;
  if (s.recording && !s.saved) return SignAction::AskSaveThenRedo;
  return SignAction::NewAcquisition;
}

void activateButtonSigneRedo() {
  const SignState s{reviewingArchive(), flag_monitoring == 1, fftStarted == 1, mode_sound_track == 1,
                    flag_monitoring_saved == 2};
  switch (signRedoAction(s)) {
    case SignAction::Nothing: break;
    case SignAction::ChangeSign: changeSigne(); break;
    case SignAction::CloseSoundTrack:
      mode_sound_track = 0;
      showModuleSoundTrack(0);
      break;
    case SignAction::NewAcquisition: startAcquisition(); break;
    case SignAction::AskSaveThenRedo:
      flag_redo = 1;
      flag_exit = 0;
      launchMsgSaveMonitoring();
      break;
  }
}

int on_changeSigne(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  activateButtonSigneRedo();
  return Pt_CONTINUE;
}
