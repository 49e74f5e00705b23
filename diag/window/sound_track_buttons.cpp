#include "diag/window/sound_track_buttons.h"

#include "diag/cursors/cursors.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/state/replay_state.h"
#include "platform/gui/photon.h"

namespace {

// The window buttons that stay out of reach while a replay plays.
const char* const kLockedWhilePlaying[] = {
    "PtButtonBaseline",     "PtButtonSpeedDopp", "PtButtonModeM",    "PtButtonPreviousDopp",
    "PtButtonNextDopp",     "PtButtonSigneDopp", "PtButtonRenameDopp", "PtButtonSnapshot",
    "PtProgressProto",      "PtButtonPreviewDopp", "PtButtonQuit"};

void usable(const char* name, bool on) {
  if (PtWidget_t* w = ApWidget(name))
    PtSetResource(w, Pt_ARG_FLAGS, on ? 0L : (Pt_BLOCKED | Pt_GHOST), Pt_BLOCKED | Pt_GHOST);
}

}  // namespace

void showModeSoundTrack() {
  if (fftStarted == 1) {
    for (const char* b : {"PtButtonStartSoundTrack", "PtButtonPauseSoundTrack", "PtButtonStopSoundTrack",
                          "PtButtonExportVideo"})
      usable(b, false);
    return;
  }
  const bool playing = fftTimerStarted == kReplayPlaying;
  const bool video = mode_create_video == 1;
  usable("PtButtonStartSoundTrack", !playing);
  usable("PtButtonExportVideo", !playing);
  usable("PtButtonPauseSoundTrack", playing && !video);
  usable("PtButtonStopSoundTrack", playing && !video);
  usable("PtButtonFreezeSaveDopp", playing ? !video : flag_archive != 2);
  for (const char* b : kLockedWhilePlaying) usable(b, !playing);
  // M-mode needs a pulsed probe, whatever the replay.
  if (!playing && currentParamDop()->pulse != 1) usable("PtButtonModeM", false);
  // The velocity cursors measure a still page: out of view while it scrolls.
  moveHorizontalCursorInOut(playing ? 1 : 0);
}
