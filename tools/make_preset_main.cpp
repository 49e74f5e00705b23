// Writes a monitoring configuration preset ("/home/listConfig/NAME") through
// tcdmonitor's own preset writer, for demo and test device roots:
//   make_preset [--emboli] NAME CONFIG [VESSEL...]
// CONFIG is the configuration number (1 to 10: which probes and gates, and
// the window layout); each VESSEL "name,side" (side R, L or N) names the
// next gate in use, in gate order. The gates keep the configuration's
// built-in settings, as a new configuration in tcdmonitor starts with them.
// The four trend slots follow the four indices of the first gate in use;
// --emboli turns emboli detection on.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/processing/index_names.h"
#include "common/processing/param_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "monitor/archive/config_preset.h"
#include "monitor/state/gate_globals.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/trend_slots.h"
#include "platform/devroot.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr, "make_preset: %s\nusage: make_preset [--emboli] NAME CONFIG [name,side...]\n", why);
  return 2;
}

// Trend slot k shows entry k of gate g's forward indices, with the entry's
// name, unit, value format and its limits.
void fillTrendSlots(int g) {
  setIndices(g, num_filter);
  GetListIndex("en");
  for (int k = 0; k < kNbTrendSlots; ++k) {
    const StructIndice& e = getTabIndice(gateProcessing[g].indices, k);
    TrendIndex& slot = TrendIndexList[k];
    slot = TrendIndex{};
    slot.id = e.id;
    slot.entry = k;
    slot.num_spectre = g;
    copyNameField(slot.name, sizeof slot.name, pStr_IndiceShort[e.nameNo]);
    copyNameField(slot.unit, sizeof slot.unit, list_unit[e.unitNo]);
    copyNameField(slot.format, sizeof slot.format, list_prec[e.unitNo]);
    slot.rangeMin = e.scaleMin;
    slot.rangeMax = e.scaleMax;
    slot.scaleMin = e.trendMin;
    slot.scaleMax = e.trendMax;
    slot.alarmMin = e.clampMin;
    slot.alarmMax = e.clampMax;
    slot.direction = 1;
    slot.inUse = 1;
    TrendIndexPos[k] = 1;
  }
  trend_index = kNbTrendSlots;
}

}  // namespace

int main(int argc, char* argv[]) {
  bool emboli = false;
  if (argc > 1 && std::strcmp(argv[1], "--emboli") == 0) {
    emboli = true;
    ++argv;
    --argc;
  }
  if (argc < 3) return usage("a name and a configuration number are needed");
  char* end = nullptr;
  const long config = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || config < 1 || config > 10) return usage("the configuration number is 1 to 10");
  if (access(platform::devicePath("/home/configOndix.cfg").c_str(), F_OK) == 0) readConfigOndixInFile();

  // What tcdmonitor holds for a new configuration of that number.
  transfertDefaultDopp();
  initStructParamSpectre(CurrentParamSpectre);
  file_mode = 0;
  num_config = static_cast<int>(config);
  loadDefaultParameters(num_config);
  getModeConfig(num_config);

  int next = 3;
  for (int g = 0; g < 4 && next < argc; ++g) {
    DoppGate* gate = pCurrentDopp[g];
    if (gate->probeType == 0) continue;
    const std::string text = argv[next++];
    const size_t comma = text.rfind(',');
    const std::string name = comma == std::string::npos ? "" : text.substr(0, comma);
    const std::string side = comma == std::string::npos ? "" : text.substr(comma + 1);
    if (name.empty() || name.size() > 47 || (side != "R" && side != "L" && side != "N"))
      return usage(("gate \"" + text + "\": expected name,side with side R, L or N").c_str());
    std::memset(gate->vesselName, 0, sizeof gate->vesselName);
    std::memcpy(gate->vesselName, name.data(), name.size());
    gate->side = side == "R" ? 1 : side == "L" ? 2 : 3;
  }
  if (next < argc) return usage("more vessels than gates in use");
  for (int g = 0; g < 4; ++g)
    if (pCurrentDopp[g]->probeType != 0) {
      fillTrendSlots(g);
      break;
    }
  flag_embole = emboli ? 1 : 0;
  if (saveConfigurationPreset(argv[1]) != 0) {
    std::fprintf(stderr, "make_preset: cannot write the preset \"%s\"\n", argv[1]);
    return 1;
  }
  return 0;
}
