/*
 * Redoes the monitoring window after a gate's probe has changed. The M-mode choice is settled
 * first, then the panes are laid out, the widget tables refilled, and the active spectrum and
 * trend indices shown again.
 */
#include "monitor/window/probe_window.h"

#include <mutex>

#include "common/records/gate_records.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/rings.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/show_config.h"
#include "monitor/window/window_setup.h"
#include "monitor/window/window_widgets.h"

void rebuildWindowForProbe(DoppGate* record) {
  // A null record leaves M-mode as it was.
  if (record && record->depthGated == 0) {
    CurrentParamSpectre.modeM = 0;
    setModuleTrendModeM(0);
  }
  setWidgetPresentation(num_config, mode_widget);
  initLabelsIndices();
  initWidgetPointers();
  setPtProgressValue();
  initGlobalVariables();
  showActiveSpectre(num_spectre_actif);
  showTrendIndices();
  setTrendIndices();
  if (fftStarted == 1) {
    {
      // Both counters are zeroed under one lock, so a thread holding the same mutex cannot see one
      // reset without the other.
      std::lock_guard<std::mutex> lock(mutex);
      num_colonne = 0;
      bufferFill = 0;
    }
    // The new panes carry their cursors in sight; live they stay hidden.
    flag_slider = 0;
    moveHorizontalCursorInOut(1);
  }
}
