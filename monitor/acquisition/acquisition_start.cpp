/*
 * Brings the monitor from any earlier state to a fresh live set-up, with nothing being recorded.
 * Gate settings and detector state are renewed first, then the rings and the column counter, and
 * only then does startFFT let columns arrive. The flags, labels and sound follow. The interrupt
 * thread shares num_colonne and bufferFill, so the ring position is reset under `mutex`.
 */
#include "monitor/acquisition/acquisition_start.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "common/processing/param_to.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "monitor/acquisition/recording_control.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/controls/filter_controls.h"
#include "monitor/controls/palette_controls.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/display/audiogram.h"
#include "monitor/display/modem_draw.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/processing/monitor_emboli.h"
#include "monitor/gates/board_calls.h"
#include "monitor/recording/fft_control.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/session/save_dialogs.h"
#include "monitor/state/draw_state.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/intake_state.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/rings.h"
#include "monitor/state/save_state.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/trends/trend_zone.h"

namespace {

bool inUse(int g) { return pCurrentDopp[g]->probeType != 0; }

// Column c of gate g sits at g * kRingLength + c, while mode M and sound rings are indexed by unit
// instead. Besides zeroing the data, each bufferOrder entry is pointed back at the column of the
// same index, which undoes any reordering. The sound loop covers all units whichever gate is asked
// for.
void clearRingsOfGate(int g, bool modeM) {
  if (!tab_ech_FFT[0]) layoutColumnRings();
  for (int c = 0; c < kRingLength; ++c) {
    const int i = g * kRingLength + c;
    std::memset(tab_ech_FFT[i]->bins, 0, sizeof tab_ech_FFT[i]->bins);
    std::memset(tab_ech_FFT[i]->words, 0, sizeof tab_ech_FFT[i]->words);
    std::memset(tab_ech_brut[i]->bins, 0, sizeof tab_ech_brut[i]->bins);
    bufferOrder[i] = tab_ech_FFT[i];
  }
  const int u = getCurrentKavirex(g);
  if (modeM && (g == 0 || g == 2)) {
    for (int c = 0; c < kRingLength; ++c) {
      const int i = u * kRingLength + c;
      std::memset(tab_modeM[i]->data, 0, sizeof tab_modeM[i]->data);
      bufferOrderModeM[i] = tab_modeM[i];
    }
  }
  for (int unit = 0; unit < kNbUnits; ++unit) {
    for (int c = 0; c < kRingLength; ++c) {
      const int i = unit * kRingLength + c;
      std::memset(tab_sound_track[i]->samples, 0, sizeof tab_sound_track[i]->samples);
      bufferOrderSoundTrack[i] = tab_sound_track[i];
    }
  }
  damageSpectreWidget(g);
  if (modeM && (g == 0 || g == 2)) damageModeMWidget(u);
}

}  // namespace

void startAcquisition() {
  // In read-only mode the function leaves before it has changed anything.
  if (modeReadOnly == 1) return;
  flag_board_acquired = 1;
  if (file_mode == 2) file_mode = 1;
  for (int g = 0; g < 4; ++g) {
    DoppGate* r = pCurrentDopp[g];
    if (r->probeType != 0) {
      if ((g == 0 || g == 2) && r->depthGated)
        setPowerFFT(getCurrentKavirex(g), r->power, r->freqCode, mode_boost);
      unblockFilterProgress(g);
    }
    // Unused gates are initialised too; only the power and filter steps above depend on a probe.
    setIndices(g, num_filter);
    initTraitementSpectre(g);
  }
  std::memset(max_correl, 0, sizeof max_correl);
  std::memset(max_correl_M1, 0, sizeof max_correl_M1);
  if (flag_embole == 1) restartEmboliWarmUp(monitorEmboli);
  bufferFill = 0;
  pos_col_aff = 0;
  pos_col_aff_modeM = 0;
  // The interrupt thread's start watchdog judges by these two, so they are cleared before the
  // start it will watch.
  timer_start_valid = 0;
  cmpt_error_start = 0;
  for (int g = 0; g < 4; ++g) {
    pCurrentDopp[g]->recordRevision = 2;
    pCurrentDopp[g]->speedSlider = pCurrentDopp[g]->baseline;
  }

  flag_audiogramme = 0;
  showModuleAudiogramme(0);
  moveHorizontalCursorInOut(1);
  flushDisplay();

  const bool modeM = CurrentParamSpectre.modeM == 1;
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) clearRingsOfGate(g, modeM);
  {
    // columnStep compares and advances num_colonne under this same mutex, so a column still being
    // processed cannot step the counter halfway through the reset.
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = 0;
    bufferFill = 0;
  }

  // Must precede startFFT: columnStep already fills the trend at column 0.
  initParamTrend();
  startFFT();

  flag_resol_monit_OK = 1;
  flag_monitoring = flag_monitoring_saved = flag_preview_saved = trend_flag = flag_event = flag_alarm = 0;
  num_current_buffer = -1;
  pos_col_aff_modeM = num_config == 3 ? pos_col_aff / 2 : pos_col_aff;
  showAlarmState();
  // Chooses its labels from flag_monitoring and fftStarted, hence its place after startFFT and the
  // clearing of the flags.
  showModeMonitoring();
  showWindowLive();
  real_time_start = getTimeExam();

  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    setSound(g, 1);
    pCurrentDopp[g]->sound = 1;
    affSound(g);
  }
  setVolumeDoppler(soundValue);
}

void registerRedoAcquisition() { setRedoAcquisition(startAcquisition); }
