// The loudspeaker volume dialog `dialog_sound` (slider PtSliderSoundValue),
// opened by PtButtonVolume: the slider or the volume keys set the volume
// (0..16) on the keyboard controller and the board and keep it in the
// settings file; any other key, or letting the slider go, closes the
// dialog. The spectra keep sweeping while it is open.
#pragma once
#include "devlib/volume_keys.h"
#include "platform/gui/ap_runtime.h"

int on_dialogSound(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int fillSoundDialog(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int on_sliderSoundMove(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
int hotkeySound(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// Second callback of the slider: its release closes the dialog.
int on_exitSoundManager(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t* cbinfo);
// The slider at `value`.
void moveSliderSoundValue(int value);
// soundValue = value within 0..16, sent and written.
void setSoundVolume(int value);
