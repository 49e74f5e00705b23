/*
 * Binds callback names to the handlers of the control dialogs, sliders, cursors and hotkeys. None
 * of the handlers runs here: each is handed over as a function pointer under a text name, by which
 * the GUI runtime can find it. The bodies live in the modules included above, so this table is the
 * link between them and the names.
 */
#include "monitor/controls/control_callbacks.h"

#include "monitor/controls/envelope_output.h"
#include "monitor/controls/filter_controls.h"
#include "monitor/controls/gap_dialog.h"
#include "monitor/controls/palette_controls.h"
#include "monitor/controls/probe_dialog.h"
#include "monitor/controls/scale_env_dialog.h"
#include "monitor/controls/sound_dialog.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/display/velocity_cursor.h"
#include "platform/gui/ap_runtime.h"

// Each string repeats its function's name exactly. The compiler does not compare the two, so after
// renaming a handler an old string still builds; change the string together with whatever refers
// to it.
void registerControlCallbacks() {
  ApRegisterCallback("on_dialogSonde", on_dialogSonde);
  ApRegisterCallback("fillDialogSonde", fillDialogSonde);
  ApRegisterCallback("changeProbeMenu", changeProbeMenu);
  ApRegisterCallback("on_dialogSondeOK", on_dialogSondeOK);
  ApRegisterCallback("on_changeFilter", on_changeFilter);
  ApRegisterCallback("on_changeModeHS", on_changeModeHS);
  ApRegisterCallback("on_changeGap", on_changeGap);
  ApRegisterCallback("fillDepthGap", fillDepthGap);
  ApRegisterCallback("on_SetGap", on_SetGap);
  // Hotkey handlers go into the same table as the widget handlers, here and for the sound dialog.
  ApRegisterCallback("hotkeySetGap", hotkeySetGap);
  ApRegisterCallback("on_savePowerConfig", on_savePowerConfig);
  ApRegisterCallback("on_changeGain", on_changeGain);
  ApRegisterCallback("on_changeNoiseThreshold", on_changeNoiseThreshold);
  ApRegisterCallback("on_moveCursorPalette", on_moveCursorPalette);
  ApRegisterCallback("on_getFocus", on_getFocus);
  ApRegisterCallback("on_changeSpeed", on_changeSpeed);
  ApRegisterCallback("on_changeBaseLine", on_changeBaseLine);
  ApRegisterCallback("on_sliderMove", on_sliderMove);
  // Dragging and its end are separate entries, so both must stay registered for a complete drag.
  ApRegisterCallback("on_dragCursorSpeedValue", on_dragCursorSpeedValue);
  ApRegisterCallback("on_endDraggingCursorSpeedValue", on_endDraggingCursorSpeedValue);
  ApRegisterCallback("on_dialogSound", on_dialogSound);
  ApRegisterCallback("fillSoundDialog", fillSoundDialog);
  ApRegisterCallback("on_sliderSoundMove", on_sliderSoundMove);
  ApRegisterCallback("hotkeySound", hotkeySound);
  ApRegisterCallback("on_exitSoundManager", on_exitSoundManager);
  ApRegisterCallback("on_activateEnvOutput", on_activateEnvOutput);
  ApRegisterCallback("fillScaleEnvCalibration", fillScaleEnvCalibration);
  ApRegisterCallback("on_selectScaleEnv", on_selectScaleEnv);
  ApRegisterCallback("on_validateScaleEnvCalibration", on_validateScaleEnvCalibration);
}
