/*
 * Brings an opened archive onto the monitoring window. At the start the restore flags and the ring
 * state are settled first, an imported recording then gets its buffer count and names, and the
 * stored position is loaded and drawn last, so that loading finds the rest in place. The steps
 * work on shared globals: trend_flag chooses between the ordered ring and the half-ring files,
 * num_current_buffer tells which half ring is loaded, and val_time_current and num_col_aff hold
 * the displayed position.
 */
#include "monitor/window/archive_presentation.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/records/gate_records.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/page_display.h"
#include "monitor/state/pane_layout.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/rings.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/recording/buffer_files.h"
#include "monitor/recording/event_navigation.h"
#include "monitor/recording/recording_paths.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/trends/trend_rebuild.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/trends/trend_scale.h"
#include "monitor/trends/trend_selection.h"
#include "monitor/window/analog_module.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/window_tables.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/archive/config_preset.h"
#include "monitor/controls/buzzer_alarm.h"
#include "monitor/controls/label_dialog.h"
#include "monitor/controls/envelope_output.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/window/optional_module.h"
#include "platform/devroot.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_loop.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/labels/time_axis.h"

namespace {

constexpr const char* kRestoreArchive = "saveMonitoring";
constexpr uint32_t kImportedRecording = 20;

// A gate counts only with a record and a nonzero probe type; the null test comes first because a
// gate may have no record.
bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

void setTimeLabel(const char* name, double seconds) {
  if (PtWidget_t* w = ApWidget(name)) setTimeHMS(w, seconds);
}

}  // namespace

void detectRestoredMonitoring() {
  if (std::strcmp(file_name, kRestoreArchive) == 0) {
    // The marker only ever raises the flag: a value of 1 read from the archive itself stays,
    // whatever the name.
    if (access(platform::devicePath(kRestoreMarker).c_str(), F_OK) == 0) flag_restore = 1;
    flag_monitoring_saved = 0;
    showMonitoringSaveState();
  }
  // Kept outside the name test so that a restored recording saved later under its own name is
  // handled too. With a ring of 12000 columns, 12001 recorded columns count as wrapped and exactly
  // 12000 do not.
  if (flag_restore == 1 && nb_col_env >= kRingLength + 1) {
    bufferFill = 1;
    num_last_colonne = 0;
  }
}

int takeImportedRecording(PtWidget_t* window) {
  if (CurrentPatient.typeExam != kImportedRecording || nb_buffer_file != 0) return 0;
  std::printf("\n\n---- Type Exam = QOMB ----\n");
  // Only whole half rings count: 42010 columns give 7 buffers of 6000. A nonzero count also keeps
  // the record from being recognised again.
  nb_buffer_file = int(nb_col_env / kHalfRing);
  std::printf("Resolcode QOMB = %d\n", pCurrentDopp[0] ? pCurrentDopp[0]->resolution : 0);
  num_config = 1;
  std::snprintf(name_config, sizeof name_config, "%s", "TCD Holter");
  setMainWindowTitle(name_config);
  std::memset(CurrentUser.Name, 0, sizeof CurrentUser.Name);
  std::memcpy(CurrentUser.Name, "BRIX Medical", std::strlen("BRIX Medical"));
  setTrendIndices();
  affTrendIndices();
  redrawTrendGlobalSpectrumFrozen(window);
  return 1;
}

void presentArchiveAtStart(PtWidget_t* window) {
  detectRestoredMonitoring();
  takeImportedRecording(window);
  setArchivePresentation();
}

void setArchivePresentation() {
  if (mode_module_Q7 == 0) {
    affScaleEmbole();
    drawHistogram();
    showModeEmbole();
  }
  if (trend_flag == 0) {
    num_current_buffer = -1;
    // Without the ordered ring the stored half-ring files show the position.
    if (loadBufferOrderInFile() == -1) trend_flag = 1;
  }
  // Tested again rather than with an else, because the failed load just above may have switched to
  // the files.
  if (trend_flag != 0) {
    num_current_buffer = getRecupBuffer(int(val_time_current));
    loadBufferInFile(num_current_buffer);
  }
  if (flag_event == 1) gotoCurrentEvent();
  else scrollTrend();
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    const DoppGate* r = pCurrentDopp[g];
    // Records of revision 0 take the slider position from baseline, later ones from speedSlider.
    moveSliderSpeedValue(g, r->recordRevision >= 1 ? r->speedSlider : r->baseline);
  }
  PtFlush();
  redrawTrendIndex();
  redrawTrendEmbole();
}

void displayCurrentSpectrumData() {
  // The last column from which a whole page still fits: at speed 3 and a width of 800, 12000 -
  // 2400 = 9600.
  const int last = kRingLength - speedDopp * raw_w;
  if (num_col_aff > last) num_col_aff = last;
  // Applied second so that the first valid column wins over the page limit: position 9000 with
  // first valid column 9700 ends at 9700.
  if (num_col_aff < num_last_colonne) num_col_aff = num_last_colonne;
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) affSpectre(num_col_aff, g);
  affSpeed();
  if (pCurrentDopp[0]) affResolution(pCurrentDopp[0]->resolution);
}

void showCurrentTime() { setTimeLabel("PtLabelCurrentTime", recordingColumn(val_time_current) * 0.005); }

void displayCurrentTrendData() {
  if (trend_flag != 0) {
    num_current_buffer = getRecupBuffer(int(val_time_current));
    drawTrendZoom(long(num_current_buffer) * kHalfRing);
    affSpeedTrend(long(num_current_buffer) * kHalfRing + kRingLength);
  } else {
    // Recording column of the oldest one in the ring: a wrapped ring starting at 0 with 18000
    // columns recorded gives 6000.
    drawTrendZoom(num_last_colonne + nb_col_env - kRingLength);
    affSpeedTrend(nb_col_env);
  }
  // A column lasts 5 ms, so 12000 columns read as one minute.
  setTimeLabel("PtLabelTrendTime", nb_col_env * 0.005);
  showCurrentTime();
  moveCursorZoom();
  moveCursorTrend();
}
