/*
 * Brings gates, trends, emboli detection and alarms back to a known start for the configuration in
 * num_config, which must be set beforehand; acquisition is launched only afterwards.
 */
#include "monitor/config/init_config.h"

#include <cstring>

#include "common/records/gate_records.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/state/gate_globals.h"
#include "monitor/window/show_config.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/window/optional_module.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/state/trend_slots.h"

const uint32_t trend_color[kNbTrendSlots] = {0x827FFE, 0xFE7F7F, 0x2B7E80, 0xD655FE};

namespace {

// Entry value of a trend slot that holds nothing.
constexpr int32_t kNoIndex = 32;

}  // namespace

void initConfig() {
  num_spectre_actif = 0;
  trend_index = 0;
  for (int k = 0; k < kNbTrendSlots; ++k) {
    TrendIndex& slot = TrendIndexList[k];
    slot.entry = kNoIndex;
    slot.inUse = 0;
    std::memset(slot.name, 0, sizeof slot.name);
    // The cleared name reads as one blank, not as an empty string.
    slot.name[0] = ' ';
    current_color[k] = trend_color[k];
  }
  loadDefaultParameters(num_config);
  showConfig(num_config, 1);
  flag_embole = 0;
  resetEmboleData();
  displayInfoModuleQ7();
  flag_alarm = 0;
  showAlarmState();
  initParamTrend();
}
