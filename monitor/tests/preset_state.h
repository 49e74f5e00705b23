// Test helper: the shared state a preset is written from, put as a freshly
// started tcdmonitor has it, so that a preset the test process writes does
// not carry what earlier tests of the process left (trend slots, M-mode,
// emboli, module, layout word).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "common/display/spectre_image.h"
#include "common/emboli/param_emb.h"
#include "common/processing/param_spectre.h"
#include "common/records/gate_records.h"
#include "monitor/archive/config_preset.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/trend_slots.h"
#include "monitor/state/draw_state.h"

namespace monitor_test {

// Held while a preset is written: the state put as a fresh program has it,
// and everything it changed put back when it goes.
class FreshPresetState {
 public:
  FreshPresetState()
      : fileMode_(file_mode), monitoring_(flag_monitoring), savePower_(flag_save_power_config),
        alarm_(flag_alarm), embole_(flag_embole), module_(mode_module_Q7), resolOK_(flag_resol_monit_OK),
        filter_(num_filter), slot_(trend_index), paramEmb_(CurrentParamEmb), spectre_(CurrentParamSpectre) {
    std::copy(std::begin(TrendIndexList), std::end(TrendIndexList), slots_);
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
  ~FreshPresetState() {
    file_mode = fileMode_;
    flag_monitoring = monitoring_;
    flag_save_power_config = savePower_;
    flag_alarm = alarm_;
    flag_embole = embole_;
    mode_module_Q7 = module_;
    flag_resol_monit_OK = resolOK_;
    num_filter = filter_;
    trend_index = slot_;
    CurrentParamEmb = paramEmb_;
    CurrentParamSpectre = spectre_;
    std::copy(std::begin(slots_), std::end(slots_), TrendIndexList);
  }
  FreshPresetState(const FreshPresetState&) = delete;
  FreshPresetState& operator=(const FreshPresetState&) = delete;

 private:
  int fileMode_, monitoring_, savePower_, alarm_, embole_, module_, resolOK_, filter_, slot_;
  ParamEmb paramEmb_;
  ParamSpectre spectre_;
  TrendIndex slots_[kNbTrendSlots];
};

// Preset `name` of configuration `config` in root's home/listConfig, made
// from the program's defaults as a freshly started program has them.
inline void writeDefaultPreset(const std::filesystem::path& root, int config, const char* name) {
  std::filesystem::create_directories(root / "home/listConfig");
  setenv("TCD_ROOT", root.c_str(), 1);
  const FreshPresetState fresh;
  transfertDefaultDopp();
  num_config = config;
  loadDefaultParameters(num_config);
  ASSERT_EQ(saveConfigurationPreset(name), 0);
  unsetenv("TCD_ROOT");
}

// Preset `name` of configuration `config` at the lowest power, with the
// folders a recording needs, as the program-level emboli tests start from.
inline void writeLowPowerPreset(const std::filesystem::path& root, const char* name, int config) {
  for (const char* dir : {"home/config", "home/RestoreExam", "home/listConfig"})
    std::filesystem::create_directories(root / dir);
  setenv("TCD_ROOT", root.c_str(), 1);
  int saved = -1;
  {
    const FreshPresetState fresh;
    transfertDefaultDopp();
    getModeConfig(config);
    num_config = config;
    loadDefaultParameters(num_config);
    for (int g = 0; g < 4; ++g) pCurrentDopp[g]->power = 1;
    saved = saveConfigurationPreset(name);
  }
  unsetenv("TCD_ROOT");
  ASSERT_EQ(saved, 0);
}

// Configuration 8: two units of two gates, both sides.
inline void writeBothSidesPreset(const std::filesystem::path& root, const char* name) {
  writeLowPowerPreset(root, name, 8);
}

}  // namespace monitor_test
