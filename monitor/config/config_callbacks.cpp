/*
 * Ties text names to the handlers behind choosing and saving a configuration and setting the TO
 * and spectre parameters. Each string matches its function's name, so renaming a handler means
 * changing its string too.
 */
#include "monitor/config/config_callbacks.h"
#include "monitor/menu/param_to_dialog.h"
#include "monitor/menu/spectre_coef_dialog.h"

#include "monitor/archive/config_preset.h"
#include "monitor/config/probe_config.h"

void registerConfigCallbacks() {
  ApRegisterCallback("showProbeConfig", showProbeConfig);
  ApRegisterCallback("selectConfig", selectConfig);
  // Serves OK and Cancel alike, telling them apart by the widget's name.
  ApRegisterCallback("on_ConfigOK", on_ConfigOK);
  ApRegisterCallback("on_launchConfig", on_launchConfig);
  ApRegisterCallback("on_SaveConfigOK", on_SaveConfigOK);
  ApRegisterCallback("displayNameConfig", displayNameConfig);
  ApRegisterCallback("hotkeySaveConfig", hotkeySaveConfig);
  ApRegisterCallback("fillParamTO", fillParamTO);
  ApRegisterCallback("on_ParamTO", on_ParamTO);
  ApRegisterCallback("on_dialogParamTO", on_dialogParamTO);
  ApRegisterCallback("fillParamSpectre", fillParamSpectre);
  ApRegisterCallback("on_ParamSpectreOK", on_ParamSpectreOK);
  ApRegisterCallback("on_changeLabelConfig", on_changeLabelConfig);
}
