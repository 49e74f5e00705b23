// Test helper: the shared state a preset is written from, put as a freshly
// started tcdmonitor has it, so that a preset the test process writes does
// not carry what earlier tests of the process left (trend slots, M-mode,
// emboli, module, layout word).
#pragma once
#include "common/display/spectre_image.h"
#include "common/emboli/param_emb.h"
#include "common/processing/param_spectre.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/recording/monitoring_state.h"
#include "monitor/trends/trend_slots.h"
#include "monitor/window/optional_module.h"

namespace monitor_test {

inline void presetStartState() {
  file_mode = 0;
  flag_monitoring = 0;
  flag_save_power_config = 0;
  flag_alarm = 0;
  flag_embole = 0;
  mode_module_Q7 = 0;
  flag_resol_monit_OK = 1;
  num_filter = 0;
  trend_index = 0;
  for (TrendIndex& slot : TrendIndexList) slot = TrendIndex{};
  CurrentParamEmb = kDefaultParamEmb;
  initStructParamSpectre(CurrentParamSpectre);
}

}  // namespace monitor_test
