/*
 * Runs a gate's column through spectrum, beat and index processing on the program's single
 * processing instance. processColumnOfGate first copies the program's flags into that instance,
 * then points the shared processing code at the gate's part of the rings. The restart functions
 * clear the beats held in gateProcessing, for columns that don't continue the earlier ones.
 */
#include "monitor/intake/column_processing.h"

#include <algorithm>

#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/gate_binding.h"
#include "common/processing/traitement_spectre.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/draw_state.h"

StructIndice& getTabIndice(int g, int k) { return getTabIndice(gateProcessing[g].indices, k); }
StructIndice& getTabIndiceN(int g, int k) { return getTabIndiceN(gateProcessing[g].indices, k); }

ProcessingEnv& setMonitorProcessingFlags(bool boardRunning) {
  ProcessingEnv& env = monitorProcessing;
  env.fftStarted = boardRunning;
  env.recording = flag_monitoring == 1;
  env.flagEmbole = flag_embole;
  env.moduleQ7 = mode_module_Q7 == 1;
  env.trendFlag = trend_flag == 1;
  env.eventFlag = flag_event == 1;
  env.recordFullSpectre = flag_record_full_spectre == 1;
  env.resolMonitOK = flag_resol_monit_OK == 1;
  env.markerWidth = mode_widget == 1 ? 1 : 2;
  return env;
}

ProcessingEnv& syncMonitorProcessingEnv() {
  ProcessingEnv& env = setMonitorProcessingFlags(fftStarted == 1);
  // Which gates feed the detectors follows the gates' emboli mode and
  // linking, which the user changes while the columns run.
  updateEmboliRouting(env, pCurrentDopp);
  return env;
}

void processColumnOfGate(int g, int col) {
  DoppGate& d = *pCurrentDopp[g];
  ColonneSpectre& raw = *tab_ech_brut[g * kRingLength + col];
  raw.w(colw::kResolution) = uint16_t(int16_t(int8_t(d.resolution)));
  raw.w(colw::kModeHS) = uint16_t(int16_t(int8_t(d.modeHS)));

  ProcessingEnv& env = syncMonitorProcessingEnv();
  env.nbPointsCorrelEmbole = int(nb_points_correl_embole);

  GateSettings s = gateSettingsOf(d, g, tableaffine + 256 * g);
  CalculRecord* row = nullptr;
  int16_t* ioRow = nullptr;
  // Both pointers stay null unless a recording runs on a started board, so otherwise no result row
  // is handed on.
  if (env.recording && env.fftStarted) {
    // The result row follows the recording time, not col. Gates have separate rows, but the input
    // row has no gate offset and is shared by them.
    const int r = int(val_time_current % kRingLength);
    row = RecupCalcul[g * kRingLength + r];
    if (env.moduleQ7) ioRow = RecupCalcul_IO[r]->input;
  }
  processGateColumn(env, gateProcessing[g], s, raw, &tab_ech_FFT[g * kRingLength], kRingLength, col, row, ioRow);
  // The detection wraps the flux/reflux position; keep the wrap, or every
  // later column would write the history's first slot.
  nb_points_correl_embole = env.nbPointsCorrelEmbole;
}

void restartBeatProcessing() {
  for (int g = 0; g < 4; ++g) {
    GateProcessing& gp = gateProcessing[g];
    initIndices(monitorProcessing, gp);
    // Cleared in both directions so that values from before the restart don't pass for current
    // ones.
    for (int k = 0; k < kMaxIndexEntries; ++k) gp.indices.forward[k].valid = gp.indices.reverse[k].valid = 0;
  }
}

void restartStoredBeats(int first, int from, void (*pass)(int column)) {
  restartBeatProcessing();
  // A warm-up longer than the loaded columns before from is cut at first. The loop stops at from -
  // 1, leaving from to the caller, and passes nothing when from equals first.
  for (int c = std::max(first, from - kStoredBeatWarmUp); c < from; ++c) pass(c);
}
