/*
 * Runs the export as a chain of widget callbacks: the Export button creates the set-up dialog, the
 * dialog's fill callback blocks the Doppler window, and OK writes the sound file before it either
 * offers that file alone or starts a replay that captures frames. The operator's choices reach the
 * capture through the globals mode_create_video, mode_size_video and raw_canvas_mpeg, so they are
 * set before the replay starts.
 */
#include "diag/export/video_setup.h"

#include <cstdio>

#include "common/dialogs/widget_flags.h"
#include "common/display/window_capture.h"
#include "common/export/frame_capture.h"
#include "common/export/mpeg_encode.h"
#include "common/export/video_frames.h"
#include "common/export/video_setup_dialog.h"
#include "common/report/message_alert.h"
#include "diag/export/export_binding.h"
#include "diag/export/sound_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/replay/replay_rules.h"
#include "diag/replay/sound_track_player.h"
#include "diag/state/diag_globals.h"
#include "diag/state/replay_state.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/photon.h"

namespace {

// However the dialog goes, the Doppler window is given back.
int onSetupDestroyed(PtWidget_t*, void*, PtCallbackInfo_t*) {
  unblockListBlocked();
  return Pt_CONTINUE;
}

// The explicit unblock also covers a call made while no dialog exists, when no destroyed callback
// can do it.
void closeSetupDialog() {
  if (PtWidget_t* dialog = ApWidget("DialogSetUpVideo")) PtDestroyWidget(dialog);
  unblockListBlocked();
}

}  // namespace

void setVideoFrameSize(int fullScreen) {
  mode_size_video = fullScreen ? 1 : 0;
  // The argument is the last row included, so 351 grabs 352 rows counted from row 0.
  raw_canvas_mpeg = windowRowsFromTop(fullScreen ? 677 : 351);
}

int on_exportVideo(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Only kReplayPlaying is refused, so a paused replay still lets the dialog open.
  if (mode_doppler == 0 || fftStarted.load() == 1 || fftTimerStarted.load() == kReplayPlaying) return Pt_CONTINUE;
  if (ApWidget("DialogSetUpVideo")) return Pt_CONTINUE;
  ApCreateModule("DialogSetUpVideo", widget ? widget : ApWidget("doppler"), nullptr, fillDialogSetUpVideo);
  return Pt_CONTINUE;
}

int fillDialogSetUpVideo(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  blockWindowDoppler();
  if (dialog) PtAddCallback(dialog, Pt_CB_DESTROYED, onSetupDestroyed, nullptr);
  showVideoSizeToggles();
  return Pt_CONTINUE;
}

int on_cancelGenerateVideo(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  closeSetupDialog();
  return Pt_CONTINUE;
}

int on_launchVideoCreation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Nothing of an earlier export may stand in for this one's products.
  removeVideoProducts();
  // The sound file comes before any change of mode, so a failure leaves the dialog open and
  // mode_create_video as it was.
  if (generateBuffSound() != 0) {
    std::puts("Error during generation of sound file!!!!!!!!!!!!!!!!");
    messageAlert(ApWidget("DialogSetUpVideo"), "PtLabelErrorGenerateSoundFileTitle", "PtLabelErrorGenerateSoundFile",
                 "PtButtonOK", Pt_MODAL);
    return Pt_CONSUME;
  }
  std::puts("Generation of sound file successful");
  // The toggles belong to the dialog and must be read before closeSetupDialog destroys it.
  const bool video = widgetSet("PtToggleButtonGenerateVideo");
  mode_create_video = video ? 1 : 0;
  if (video) setVideoFrameSize(widgetSet("PtToggleButtonSpectrumMpeg") ? 0 : 1);
  closeSetupDialog();
  // The closing is flushed and pending events are handled before the next dialog opens or frames
  // are taken from the window.
  PtFlush();
  PtBkgdHandlerProcess();
  keepLoopAlive(100);
  if (!video) {
    exportWAVFile();
    return Pt_CONTINUE;
  }
  removeVideoFrames();
  keepLoopAlive(200);
  playSoundTrack(1);
  // A replay refused (read-only) captures nothing.
  if (fftTimerStarted.load() != kReplayPlaying) mode_create_video = 0;
  return Pt_CONTINUE;
}

void registerVideoSetupCallbacks() {
  ApRegisterCallback("on_exportVideo", on_exportVideo);
  ApRegisterCallback("fillDialogSetUpVideo", fillDialogSetUpVideo);
  ApRegisterCallback("on_selectDataWaveExport", on_selectDataWaveExport);
  ApRegisterCallback("on_launchVideoCreation", on_launchVideoCreation);
  ApRegisterCallback("on_cancelGenerateVideo", on_cancelGenerateVideo);
  registerMpegWaitCallbacks();
}
