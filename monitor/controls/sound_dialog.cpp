#include "monitor/controls/sound_dialog.h"

#include <algorithm>

#include "devlib/board_channel.h"
#include "devlib/board_commands.h"
#include "devlib/command_group.h"
#include "devlib/key_symbols.h"
#include "devlib/keyboard_serial.h"
#include "monitor/controls/monitor_dialogs.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "platform/gui/photon.h"
#include "platform/kernel/thread.h"

namespace {

constexpr const char* kDialog = "dialog_sound";
constexpr const char* kSlider = "PtSliderSoundValue";

void closeDialog() {
  if (PtWidget_t* dialog = ApWidget(kDialog)) PtDestroyWidget(dialog);
  if (list_blocked) PtUnblockWindows(list_blocked);
  list_blocked = nullptr;
  damageWindowDoppler();
  redrawPaneSpectre();
}

}  // namespace

void setSoundVolume(int value) {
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
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) {
    if (widget) PtWindowToFront(widget);
    if (PtWidget_t* slider = ApWidget(kSlider)) PtContainerGiveFocus(slider, nullptr);
    return Pt_CONTINUE;
  }
  if (list_blocked) PtUnblockWindows(list_blocked);
  // The window is held for the dialog, but the volume changes nothing that
  // is drawn: the spectra go on sweeping under it (flag_window stays 0).
  list_blocked = PtBlockWindow(ApWidget("monitoring"), Ph_CURSOR_INHERIT, Pg_BLACK);
  moveSliderSoundValue(soundValue);
  return Pt_CONTINUE;
}

int on_sliderSoundMove(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const long value = cbinfo && cbinfo->cbdata ? static_cast<const PtSliderCallback_t*>(cbinfo->cbdata)->position
                                              : (widget ? PtGetLong(widget, Pt_ARG_GAUGE_VALUE) : soundValue);
  setSoundVolume(int(value));
  return Pt_CONTINUE;
}

int hotkeySound(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags)) return Pt_CONTINUE;
  ThreadCtl(_NTO_TCTL_IO, nullptr);
  const uint32_t sym = ev->data.key.key_sym;
  if (sym != kKeySoundPlus && sym != kKeySoundMinus) {
    closeDialog();
    return Pt_CONSUME;
  }
  CommandGroup group;
  setSoundVolume(soundValue + (sym == kKeySoundPlus ? 1 : -1));
  moveSliderSoundValue(soundValue);
  return Pt_CONSUME;
}

int on_exitSoundManager(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // The slider let go: the volume it reached is kept and the dialog closes.
  if (cbinfo && cbinfo->reason_subtype == Pt_SLIDER_RELEASED && ApWidget(kDialog)) closeDialog();
  return Pt_CONTINUE;
}
