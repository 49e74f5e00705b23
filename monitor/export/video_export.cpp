/*
 * Carries a video or sound export from the set-up dialog to the export dialog. Launching reads the
 * toggles, closes the set-up dialog, clears old products and generates the sound; a sound-only
 * export then opens the export dialog at once. A video starts the replay instead and returns, and
 * activateGenerationVideo() later encodes the frames taken meanwhile. mode_create_video is 1 from
 * the launch until the video ends or fails, and setup_block holds the monitoring window while the
 * set-up dialog is open.
 */
#include "monitor/export/video_export.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "common/export/export_dialog.h"
#include "common/export/export_names.h"
#include "common/export/export_settings.h"
#include "common/export/mpeg_encode.h"
#include "common/export/product_copy.h"
#include "common/export/video_frames.h"
#include "common/export/video_setup_dialog.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/pane_layout.h"
#include "monitor/export/export_binding.h"
#include "monitor/export/sound_export.h"
#include "monitor/export/video_capture.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/replay/sound_track_player.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/devroot.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"

namespace {

// The monitoring window under the set-up dialog, from its opening to its
// close; never destroyed, as dialogBlock().
WindowBlock& setup_block = *new WindowBlock;

void unblockSetup() { setup_block.end(); }

// Releases the window however the dialog goes away. OK and Cancel also call unblockSetup()
// themselves, so one opening can release the block twice.
int onSetupDestroyed(PtWidget_t*, void*, PtCallbackInfo_t*) {
  unblockSetup();
  return Pt_CONTINUE;
}

void openExportDialog(const char* filter, int kind) {
  writeSpecificTypeExportFileDialogCfg(filter, kind);
  // An export dialog that is already open is kept; only the settings file is rewritten then.
  if (!ApWidget("dialog_export")) ApCreateModule("dialog_export", ApWidget("monitoring"), nullptr, on_ExportInit);
}

}  // namespace

int on_exportVideo(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (fftStarted == 1 || fftTimerStarted == 1 || flag_monitoring == 0) return Pt_CONSUME;
  // The recording must fill at least one screen: with speedDopp 2 and raw_w 500, 1000 columns open
  // the dialog and 999 do not. The product is taken as long to keep it from overflowing an int.
  if (long(speedDopp) * raw_w > nb_col_env) return Pt_CONSUME;
  PtWidget_t* window = widget ? PtGetParent(widget, PtWindow) : nullptr;
  ApCreateModule("DialogSetUpVideo", window ? window : ApWidget("monitoring"), nullptr, fillDialogSetUpVideo);
  return Pt_CONSUME;
}

int fillDialogSetUpVideo(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  // A second call while the block is held must not block again.
  if (!setup_block.holds()) setup_block.block(Ph_CURSOR_WAIT);
  if (dialog) PtAddCallback(dialog, Pt_CB_DESTROYED, onSetupDestroyed, nullptr);
  showVideoSizeToggles();
  return Pt_CONTINUE;
}

int on_cancelGenerateVideo(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (PtWidget_t* dialog = ApWidget("DialogSetUpVideo")) PtDestroyWidget(dialog);
  unblockSetup();
  return Pt_CONTINUE;
}

int on_launchVideoCreation(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The toggles belong to the set-up dialog, so they are read before it is destroyed below.
  const bool video = widgetSet("PtToggleButtonGenerateVideo");
  if (video) {
    mode_create_video = 1;
    setVideoFrameSize(widgetSet("PtToggleButtonSpectrumMpeg") ? 0 : 1);
  } else {
    mode_create_video = 0;
  }
  if (PtWidget_t* dialog = ApWidget("DialogSetUpVideo")) PtDestroyWidget(dialog);
  unblockSetup();
  // Frames are grabbed from the screen, so the window is repainted where the dialog stood before
  // the replay starts.
  if (PtWidget_t* window = ApWidget("monitoring")) PtDamageWidget(window);
  PtFlush();
  keepLoopAlive(100);
  // Nothing of an earlier export may stand in for this one's products.
  removeVideoProducts();
  // Comes after the clean-up, which deletes the sound file along with the other products.
  const int sound = generateBuffSound();
  std::puts(sound == 0 ? "Generation of sound file successful" : "Error during generation of sound file!!!!!!!!!!!!!!!!");
  if (video) {
    keepLoopAlive(200);
    playSoundTrack(1);
    // A replay that did not start will never report its end, so the video mode is cleared here.
    if (fftTimerStarted != 1) mode_create_video = 0;
    return Pt_CONTINUE;
  }
  if (sound != 0) {
    showAlert(ApWidget("DialogSetUpVideo") ? ApWidget("DialogSetUpVideo") : ApWidget("monitoring"),
              "PtLabelMsgBeCareful", "PtLabelErrorGenerateSoundFile", "PtButtonOK", Pt_MODAL);
    std::puts("Can't export sound file!!!");
    return Pt_CONTINUE;
  }
  openExportDialogSoundFile();
  return Pt_CONTINUE;
}

void activateGenerationVideo() {
  const int padded = addOverImagesMultiple16(num_col_ppm);
  // The copies that bring the frames to a multiple of 16 serve an encoder
  // that takes them so; ours encodes the frames the replay took, so that
  // the picture lasts as long as the recording and its sound.
  const int frames = num_col_ppm / 8;
  std::puts("Create_MPEG_file ");
  // The tests run left to right, so the encoder is not started when there are no frames. With 64
  // replayed columns, frames is 8; with fewer than 8 columns it is 0 and the video fails.
  if (padded <= 0 || frames <= 0 || encodeMPEG("brix.mpg", frames) == -1) {
    std::puts("error generate video!!");
    closeMpegWaitDialog();
    // Reset so that a cancelled encoding does not cancel the next one.
    cancelMPEG = 0;
    mode_create_video = 0;
    removeVideoProducts();
    return;
  }
  openExportDialogMPEGFile();
  mode_create_video = 0;
}

// These overloads pass the name of this program's main window to the shared three- and
// two-argument versions.
int encodeMPEG(const char* name, int frames) { return encodeMPEG("monitoring", name, frames); }

int exportDataSound(const char* path) { return exportDataSound("monitoring", path); }
int exportDataVideo(const char* path) { return exportDataVideo("monitoring", path); }

void openExportDialogMPEGFile() { openExportDialog("*.mpg", EXPORT_VIDEO); }
void openExportDialogSoundFile() { openExportDialog("*.wav", EXPORT_SOUND); }

void registerVideoCallbacks() {
  exportProgram.writer[EXPORT_VIDEO] = exportDataVideo;
  exportProgram.writer[EXPORT_SOUND] = exportDataSound;
  ApRegisterCallback("on_exportVideo", on_exportVideo);
  ApRegisterCallback("fillDialogSetUpVideo", fillDialogSetUpVideo);
  ApRegisterCallback("on_selectDataWaveExport", on_selectDataWaveExport);
  ApRegisterCallback("on_launchVideoCreation", on_launchVideoCreation);
  ApRegisterCallback("on_cancelGenerateVideo", on_cancelGenerateVideo);
  registerMpegWaitCallbacks();
}
