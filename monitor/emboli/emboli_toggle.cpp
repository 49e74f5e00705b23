// The detection button: live it switches real-time detection on and off;
// while an archive is reviewed it runs the detection again over the stored
// recording.
#include "monitor/emboli/emboli_toggle.h"

#include <cstdio>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/emboli/offline_detection.h"
#include "monitor/emboli/emboli_alerts.h"
#include "monitor/gates/board_calls.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/emboli/archive_column_source.h"
#include "monitor/state/draw_state.h"

int setModeEmboleConfig(int mode) {
  for (int g = 0; g < 4; ++g) {
    DoppGate* r = pCurrentDopp[g];
    if (!r || (r->freqCode != 1 && r->freqCode != 2)) continue;
    r->modeEmbole = uint32_t(mode);
    if (g == 0 || g == 2) setModeEmbole(getCurrentKavirex(g), mode, flagAutoGainEmb);
  }
  return 0;
}

int startEmboliDetection() {
  if (mode_module_Q7 == 1) return 0;
  if (file_mode != 2) {
    const int state = flag_embole == 0 ? 1 : 0;
    setModeEmboleConfig(state);
    flag_embole = state;
    initStructCorrelEmbole(&monitorEmboli);
    // The curve did not run while detection was off: its reference is stale.
    if (state == 1) restartEmboliWarmUp(monitorEmboli);
    showModeEmbole();
    return 0;
  }
  if (flag_record_full_spectre != 1) {
    std::printf("!!! Unable to perform ED: spectrum data not available!!!\n");
    launchMsgUnableToRedoEmboliDetection();
    return 0;
  }
  return runOfflineEmboliDetection(offlineColumnSource());
}
