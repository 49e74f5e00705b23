#include "monitor/controls/probe_view.h"

#include <cstdio>
#include <mutex>

#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/display/active_gate.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/spectre_panes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/probe_select.h"
#include "monitor/window/show_config.h"
#include "monitor/state/rings.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/window_setup.h"
#include "monitor/window/window_widgets.h"
#include "platform/gui/ap_runtime.h"

char nameInstru[kNbProbeNames][kProbeNameSize];

void fillLabelSonde() {
  static const char* const kLabels[kNbProbeNames] = {"PtLabelProbe1",  "PtLabelProbe2",  "PtLabelProbe4",
                                                      "PtLabelProbe8",  "PtLabelProbe16", "PtLabelProbeTO",
                                                      "PtLabelProbeSS"};
  ApDBase_t* db = ApOpenDBase("msgdbase");
  for (int s = 0; s < kNbProbeNames; ++s) {
    const char* text = db && probeFitted(s) ? ApGetTextRes(db, kLabels[s]) : nullptr;
    if (probeFitted(s) && (!text || !text[0])) std::printf("error ApGetTextRes %s\n", kLabels[s]);
    std::snprintf(nameInstru[s], kProbeNameSize, "%s", probeFitted(s) && text && text[0] ? text : "---");
  }
  if (db) ApCloseDBase(db);
}

void showNewProbeConfig(DoppGate* record) {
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
      std::lock_guard<std::mutex> lock(mutex);
      num_colonne = 0;
      bufferFill = 0;
    }
    // The new panes carry their cursors in sight; live they stay hidden.
    flag_slider = 0;
    moveHorizontalCursorInOut(1);
  }
}

void soundOnAfterProbeChange() {
  for (int g = 0; g < 4; ++g) {
    DoppGate* d = pCurrentDopp[g];
    if (!d || d->probeType == 0) continue;
    // A failed command answers -1: the board's sound is then unknown, the record keeps what it had.
    if (setSound(g, 1) == 1) d->sound = 1;
    affSound(g);
  }
}
