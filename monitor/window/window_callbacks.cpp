/*
 * Ties four callback functions to name strings through ApRegisterCallback; in each pair the string
 * equals the function's own identifier.
 */
#include "monitor/window/window_callbacks.h"

#include "monitor/window/analog_module.h"
#include "monitor/window/input_dialog.h"
#include "platform/gui/ap_runtime.h"

void registerWindowCallbacks() {
  ApRegisterCallback("on_ParamInputOK", on_ParamInputOK);
  ApRegisterCallback("hotkeyInputIndices", hotkeyInputIndices);
  ApRegisterCallback("setModuleAnalogIO", setModuleAnalogIO);
  ApRegisterCallback("displayModuleAnalogIO", displayModuleAnalogIO);
}
