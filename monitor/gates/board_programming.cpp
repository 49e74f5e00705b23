#include "monitor/gates/board_programming.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/display/spectre_image.h"
#include "common/processing/colonne_spectre.h"
#include "common/processing/param_to.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/display/audiogram.h"
#include "monitor/display/draw_state.h"
#include "monitor/display/spectre_draw.h"
#include "monitor/emboli/monitor_emboli.h"
#include "monitor/gates/board_calls.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/gates/fft_control.h"
#include "monitor/gates/gate_globals.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/resolution.h"
#include "monitor/intake/intake_state.h"
#include "monitor/intake/rings.h"
#include "monitor/recording/recording_control.h"
#include "monitor/recording/trend_arrays.h"
#include "monitor/trends/trend_curves.h"
#include "monitor/trends/trend_zone.h"
#include "monitor/recording/monitoring_state.h"
#include "monitor/display/modem_controls.h"
#include "monitor/display/modem_draw.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/controls/alarm_controls.h"
#include "monitor/session/save_state.h"
#include "monitor/labels/to_labels.h"
#include "monitor/controls/board_handback.h"
#include "monitor/controls/velocity_cursor.h"
#include "monitor/controls/filter_controls.h"
#include "monitor/controls/palette_controls.h"

namespace {

bool inUse(int g) { return pCurrentDopp[g]->probeType != 0; }
bool isTO(const DoppGate* r) { return r->probeType == 11 || r->probeType == 15; }

// Units: probe set-up, count of gates, M-mode gain, and for a depth-gated
// probe the pulses, power, M-mode window, depth, window and gap.
void programUnit(int g, int M) {
  DoppGate* r = pCurrentDopp[g];
  const int u = getCurrentKavirex(g);
  const int delta = getDeltaEmission(M, r->freqCode);
  uint8_t& depthModeM = CurrentParamSpectre.modeMValue[u];
  setNbPorte(u, getNbPorteCanal(g));
  setGainModeM(u, CurrentParamSpectre.modeMGain[u]);
  int relative = 0;
  if (r->depthGated == 1) {
    const int pulses = getNbPulseEmission(M, r->freqCode);
    depthModeM = uint8_t(getDepthModeM(M, u, r->depth, r->gate, delta));
    relative = getDepthRelative(M, depthModeM, getDepthMinMultiporte(u), r->gate, delta);
    setNbPulse(u, pulses);
  }
  if (r->depthGated != 0) {
    setPowerFFT(u, r->power, r->freqCode, mode_boost);
    setDepthModeM(u, depthModeM);
    setDepthRelative(u, relative);
    setWindow(u, r->gate);
    setGap(u, r->gap);
    std::printf("spectre %d : depthM %d, depthRel %d, window %d, gap %d\n", g, depthModeM, relative, r->gate, r->gap);
  }
}

void programEmboli(int g) {
  DoppGate* r = pCurrentDopp[g];
  const int u = getCurrentKavirex(g);
  if (flag_embole == 1) {
    std::printf("modeEmbole ON = %d\n", 1);
    // Emboli detection runs on the transcranial probes only.
    const int mode = (r->freqCode == 1 || r->freqCode == 2) ? 1 : 0;
    setModeEmbole(u, mode, flagAutoGainEmb);
    r->modeEmbole = uint32_t(mode);
  } else {
    std::printf("modeEmbole OFF = %d\n", flag_embole);
    setModeEmbole(u, 0, 0);
    r->modeEmbole = 0;
  }
}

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

void setParamDopp(int M, int configureProbes) { setParamDoppDigital(M, configureProbes); }

void setParamDoppDigital(int M, int configureProbes) {
  if (modeReadOnly == 1) return;
  std::printf("******************* DOPPLER DIGITAL **********************\n");
  stopDoppler();
  if (configureProbes == 1) {
    for (int g : {0, 2}) {
      DoppGate* r = pCurrentDopp[g];
      if (r->probeType == 0) continue;
      if (file_mode == 0 || file_mode == 1)
        configSonde(getCurrentKavirex(g), r->probeType, r->depthGated, flag_extern);
      if (isTO(r)) r->baseline = 32;
    }
  }
  CurrentParamSpectre.smoothing = readModeSmoothingInFile();
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    setGainFFT(g, 7);
    if (g == 0 || g == 2) programUnit(g, M);
    programEmboli(g);
  }
  DoppGate* active = pCurrentDopp[num_spectre_actif];
  const int before = active->resolution;
  getNewResolHS(active, before, M);
  setParamResolution(before, active->resolution, active->modeHS);
  for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) setModeM(u, M);
  setVolumeDoppler(soundValue);
  setRecordSoundTrack(flag_record_sound_track);
}

void startAcquisition() {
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
    setIndices(g, num_filter);
    initTraitementSpectre(g);
  }
  std::memset(max_correl, 0, sizeof max_correl);
  std::memset(max_correl_M1, 0, sizeof max_correl_M1);
  if (flag_embole == 1) restartEmboliWarmUp(monitorEmboli);
  bufferFill = 0;
  pos_col_aff = 0;
  pos_col_aff_modeM = 0;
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
    std::lock_guard<std::mutex> lock(mutex);
    num_colonne = 0;
    bufferFill = 0;
  }

  initParamTrend();
  startFFT();

  flag_resol_monit_OK = 1;
  flag_monitoring = flag_monitoring_saved = flag_preview_saved = trend_flag = flag_event = flag_alarm = 0;
  num_current_buffer = -1;
  pos_col_aff_modeM = num_config == 3 ? pos_col_aff / 2 : pos_col_aff;
  showAlarmState();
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

void initDefaultProbe() {
  for (int u = 0; u < 2; ++u) {
    configSonde(u, 3, 1, 0);
    setPowerFFT(u, 0, 2, 0);
    setDepthModeM(u, 0);
    setWindow(u, 0);
  }
  configSonde(1, 0, 1, 0);
}

void affParamDopp() {
  for (int g = 0; g < 4; ++g) {
    const DoppGate* r = pCurrentDopp[g];
    if (r->probeType == 0) continue;
    affSonde(g);
    if (r->depthGated) {
      affDepth(g);
      affGate(g);
      affPower(g);
    }
    affGain(g);
    affSound(g);
    affVesselSide(g);
    affSigne(g);
    affVesselName(g);
    affAngle(g);
    if (isTO(r)) affParamTO();
  }
  if (CurrentParamSpectre.modeM == 1) affParamModeM(1);
  const DoppGate* active = pCurrentDopp[num_spectre_actif];
  affResolution(active->resolution);
  affFiltre();
  blockButtonModeM(active->depthGated == 0 ? 1 : 0);
}

void affParamTO() {
  char time[sizeof CurrentParamTO.timePressure] = {0};
  getTimePressureTO(time, sizeof time);
  for (int g = 0; g < 4; ++g)
    if (isTO(pCurrentDopp[g])) showParamTO(g, getAgeTO(), getWeightTO(), getHeightTO(), getPressureTO(), time);
}
