/*
 * Opens, fills and closes the volume dialog and carries each new volume to its destinations. The
 * slider callback and the volume keys both end in setSoundVolume, which bounds the value, keeps it
 * in the global soundValue and passes it on. Only the key path then moves the slider, since a drag
 * has already moved it. The block that fillSoundDialog takes before the dialog is realized is
 * released by closeDialog, so the two must stay paired.
 */
#include "monitor/controls/sound_dialog.h"

#include <algorithm>

#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/command_group.h"
#include "devlib/key_symbols.h"
#include "devlib/keyboard_serial.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"

namespace {

constexpr const char* kDialog = "dialog_sound";
constexpr const char* kSlider = "PtSliderSoundValue";

void closeDialog() {
  if (PtWidget_t* dialog = ApWidget(kDialog)) PtDestroyWidget(dialog);
  dialogBlock().end();
  damageWindowDoppler();
  redrawPaneSpectre();
}

}  // namespace

void setSoundVolume(int value) {
  // The three calls below take the bounded global, so a request of 20 is sent and written as 16.
  soundValue = std::clamp(value, 0, kMaxSoundValue);
  setSoundValue(soundValue);
  setVolumeDoppler(soundValue);
  writeSoundValueInFile();
}

void moveSliderSoundValue(int value) {
  if (PtWidget_t* slider = ApWidget(kSlider)) PtSetResource(slider, Pt_ARG_GAUGE_VALUE, long(value), 0);
}

int on_dialogSound(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_window == 1) return Pt_CONTINUE;
  ApCreateModule(kDialog, ApWidget("monitoring"), nullptr);
  return Pt_CONTINUE;
}

int fillSoundDialog(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // At any stage but pre-realize, the dialog is only raised and its slider focused; blocking again
  // here would take a second hold for one dialog.
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) {
    if (widget) PtWindowToFront(widget);
    if (PtWidget_t* slider = ApWidget(kSlider)) PtContainerGiveFocus(slider, nullptr);
    return Pt_CONTINUE;
  }
  // The window is held for the dialog, but the volume changes nothing that
  // is drawn: the spectra go on sweeping under it (flag_window stays 0).
  dialogBlock().block(Ph_CURSOR_INHERIT);
  moveSliderSoundValue(soundValue);
  return Pt_CONTINUE;
}

int on_sliderSoundMove(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // Without callback data the slider's own gauge is read, and without a widget the current volume
  // is applied again.
  const long value = cbinfo && cbinfo->cbdata ? static_cast<const PtSliderCallback_t*>(cbinfo->cbdata)->position
                                              : (widget ? PtGetLong(widget, Pt_ARG_GAUGE_VALUE) : soundValue);
  setSoundVolume(int(value));
  return Pt_CONTINUE;
}

int hotkeySound(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  VolumeDialogProgram program;
  program.setVolume = [](int volume) {
    setSoundVolume(volume);
    // The slider follows the bounded soundValue, not the requested volume.
    moveSliderSoundValue(soundValue);
  };
  program.close = closeDialog;
  return volumeDialogKey(cbinfo, soundValue, program);
}

int on_exitSoundManager(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // The slider let go: the volume it reached is kept and the dialog closes.
  if (cbinfo && cbinfo->reason_subtype == Pt_SLIDER_RELEASED && ApWidget(kDialog)) closeDialog();
  return Pt_CONTINUE;
}
