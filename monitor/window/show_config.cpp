/*
 * Brings the whole monitoring window into line with a configuration. Sizes and panes come first,
 * then the label and widget tables, the display globals, the board, and last the parameters and
 * trend indices. prepareMonitoringWindow passes a start of 0, which programs a live board without
 * starting it.
 */
#include "monitor/window/show_config.h"

#include <cstdio>

#include "common/records/gate_records.h"
#include "monitor/gates/board_calls.h"
#include "monitor/gates/board_programming.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/display/modem_controls.h"
#include "monitor/state/pane_layout.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/window/optional_module.h"
#include "monitor/window/window_widgets.h"
#include "monitor/display/active_gate.h"

void initGlobalVariables() {
  const DoppGate* g0 = pCurrentDopp[0];
  // Gate 0 must have a record here; probe type 0 leaves the previous curves and speed in force.
  if (g0->probeType == 0) return;
  courbeAff = g0->courbe;
  speedDopp = g0->speed;
}

void showConfig(int config, int start) {
  std::printf("Show config...\n");
  getModeConfig(config);
  setMainWindowTitle(name_config);
  setWidgetDim(mode_widget);
  setWidgetPresentation(config, mode_widget);
  initLabelsIndices();
  std::printf("Set module...\n");
  showModuleQ7(mode_module_Q7);
  std::printf("display Info Module OK...\n");
  showModuleTrendModeM(CurrentParamSpectre.modeM == 1);
  std::printf("Init wdgt pointers...\n");
  initWidgetPointers();
  initGlobalVariables();
  std::printf("Set paramDop OK!\n");
  // Live only: not read-only and not showing an archive.
  if (modeReadOnly != 1 && file_mode < 2) {
    // The gates are programmed before the optional start, so acquisition begins with this
    // configuration's parameters.
    setParamDopp(CurrentParamSpectre.modeM, 1);
    if (start == 1) startDoppler();
  }
  affParamDopp();
  std::printf("Aff paramDop OK!\n");
  showActiveGate();
  showTrendIndices();
  std::printf("Aff trend indices OK!\n");
}
