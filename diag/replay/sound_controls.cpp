/*
 * Handles the volume dialog, the loudspeaker button and the envelope output switch of the Doppler
 * window. on_openSoundManager creates the dialog module, and fillSoundDialog blocks the window and
 * sets the slider before the dialog is realized. Volume keys pass through hotkeySound, which lends
 * setSoundVolume and closeSoundDialog to the shared key handler. soundValue, soundState and
 * flag_IO_active hold the states shown, and registerSoundControlCallbacks ties the handlers to
 * their names.
 */
#include "diag/replay/sound_controls.h"

#include "common/records/device_options.h"
#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/keyboard_serial.h"
#include "devlib/volume_keys.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/files/settings.h"
#include "diag/labels/param_labels.h"
#include "diag/replay/replay_rules.h"
#include "diag/state/window_state.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/photon.h"

int flag_dialog_sound = 0;

namespace {

constexpr const char* kDialog = "dialog_sound";
constexpr const char* kSlider = "PtSliderSoundValue";
constexpr int kChannel = 0;
// The board's reply when the command was never acknowledged.
constexpr int kNoAcknowledge = 255;
// Bit of the switch's label flags that goes with the option.
constexpr long kEnvOutputLabelBit = 0x10;
constexpr short kOutOfWindow = 2000;

void closeSoundDialog() {
  PtWidget_t* dialog = ApWidget(kDialog);
  flag_dialog_sound = 0;
  closeDialogOfDoppler(dialog);
}

// The slider is looked up on each call and may be absent, so the volume can also be set with the
// dialog closed.
void moveSlider(int value) {
  if (PtWidget_t* slider = ApWidget(kSlider)) PtSetResource(slider, Pt_ARG_GAUGE_VALUE, static_cast<long>(value), 0);
}

// Shifts a widget down by 2000 once: y 40 becomes 2040, and the next call leaves it there. Without
// that test, repeated calls would push y past the range of a short.
void moveDown(PtWidget_t* w) {
  if (!w) return;
  PhPoint_t at{};
  PtWidgetPos(w, &at);
  if (at.y >= kOutOfWindow) return;  // already out of the window
  at.y = static_cast<short>(at.y + kOutOfWindow);
  PtSetResource(w, Pt_ARG_POS, &at, 0);
}

}  // namespace

void setSoundVolume(int volume) {
  // The limit is applied before anything is sent, so the controller, board, slider and file get
  // the same value; -3 goes out as 0.
  soundValue = volume < 0 ? 0 : volume > kMaxSoundValue ? kMaxSoundValue : volume;
  setSoundValue(soundValue);
  setVolumeDoppler(soundValue);
  moveSlider(soundValue);
  writeSoundValueInFile();
}

int on_openSoundManager(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason == ABR_PRE_REALIZE) return Pt_CONTINUE;
  // The same button closes the dialog when it is already there, so a second one is not created.
  if (ApWidget(kDialog)) {
    closeSoundDialog();
    return Pt_CONTINUE;
  }
  ApCreateModule(kDialog, ApWidget("PtButtonVolume"), nullptr);
  return Pt_CONTINUE;
}

int fillSoundDialog(PtWidget_t* dialog, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Setup belongs to the pre-realize call alone. Later calls only raise the dialog and give the
  // slider the focus, so the window is not blocked a second time.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) {
    if (dialog) PtWindowToFront(dialog);
    if (PtWidget_t* slider = ApWidget(kSlider)) PtContainerGiveFocus(slider, nullptr);
    return Pt_CONTINUE;
  }
  blockWindowDoppler();
  flag_window = 1;
  flag_dialog_sound = 1;
  moveSlider(soundValue);
  return Pt_CONTINUE;
}

int hotkeySound(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  VolumeDialogProgram program;
  program.setVolume = setSoundVolume;
  program.close = closeSoundDialog;
  return volumeDialogKey(cbinfo, soundValue, program);
}

int on_exitSoundManager(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (ApWidget(kDialog)) closeSoundDialog();
  return Pt_CONTINUE;
}

int setSoundOnOff(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The opposite state is requested, but the board's reply is what gets stored, so the display
  // follows the board and not the request.
  const int reply = setSound(kChannel, soundState ? 0 : 1);
  if (reply == kNoAcknowledge || reply < 0) return Pt_CONTINUE;
  soundState = reply;
  affSound();
  if (PtWidget_t* button = ApWidget("PtButtonSetSound")) PtDamageWidget(button);
  return Pt_CONTINUE;
}

int on_activateEnvOutput(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (flag_analog_IO != 1) return Pt_CONTINUE;
  flag_IO_active = flag_IO_active == 1 ? 0 : 1;
  showModeEnvOutput();
  return Pt_CONTINUE;
}

void showModeEnvOutput() {
  PtWidget_t* button = ApWidget("PtButtonActivateIO");
  PtWidget_t* indicator = ApWidget("PtGridEnvOutput");
  if (flag_analog_IO == 1) {
    if (button) {
      // The last argument is a mask: value 0 clears these two bits and leaves the widget's other
      // flags as they are.
      PtSetResource(button, Pt_ARG_FLAGS, 0L, Pt_BLOCKED | Pt_GHOST);
      PtSetResource(button, Pt_ARG_LABEL_FLAGS, kEnvOutputLabelBit, kEnvOutputLabelBit);
    }
    if (indicator) PtSetResource(indicator, Pt_ARG_COLOR, flag_IO_active == 1 ? -1L : 0L, 0);
    return;
  }
  if (button) {
    PtSetResource(button, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
    PtSetResource(button, Pt_ARG_LABEL_FLAGS, 0L, kEnvOutputLabelBit);
  }
  // Both lookups may have given null, which moveDown accepts.
  moveDown(button);
  moveDown(indicator);
}

// The names must match the callback names used in the window resources.
void registerSoundControlCallbacks() {
  ApRegisterCallback("on_openSoundManager", on_openSoundManager);
  ApRegisterCallback("fillSoundDialog", fillSoundDialog);
  ApRegisterCallback("hotkeySound", hotkeySound);
  ApRegisterCallback("on_exitSoundManager", on_exitSoundManager);
  ApRegisterCallback("setSoundOnOff", setSoundOnOff);
  ApRegisterCallback("on_activateEnvOutput", on_activateEnvOutput);
}
