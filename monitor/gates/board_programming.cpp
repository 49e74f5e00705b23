/*
 * Sends the gate records' settings to the Doppler boards. setParamDoppDigital() stops the Doppler,
 * configures the probes if asked, then programs the gates in use and finishes with the settings
 * common to them: resolution, mode, volume and sound recording. The records are also written to,
 * so that baseline, modeEmbole and the M-mode depth match what was sent.
 */
#include "monitor/gates/board_programming.h"

#include <cstdio>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/gates/board_calls.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/gates/gate_limits.h"
#include "monitor/gates/resolution.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"

namespace {

bool inUse(int g) { return pCurrentDopp[g]->probeType != 0; }
bool isTO(const DoppGate* r) { return r->probeType == 11 || r->probeType == 15; }

// Units: probe set-up, count of gates, M-mode gain, and for a depth-gated
// probe the pulses, power, M-mode window, depth, window and gap.
void programUnit(int g, int M) {
  DoppGate* r = pCurrentDopp[g];
  const int u = getCurrentKavirex(g);
  const int delta = getDeltaEmission(M, r->freqCode);
  // A reference, so the depth computed below is also stored in CurrentParamSpectre for later
  // readers.
  uint8_t& depthModeM = CurrentParamSpectre.modeMValue[u];
  setNbPorte(u, getNbPorteCanal(g));
  setGainModeM(u, CurrentParamSpectre.modeMGain[u]);
  int relative = 0;
  if (r->depthGated == 1) {
    const int pulses = getNbPulseEmission(M, r->freqCode);
    depthModeM = uint8_t(getDepthModeM(M, u, r->depth, r->gate, delta));
    // Needs the M-mode depth from the line above, so the two cannot be swapped.
    relative = getDepthRelative(M, depthModeM, getDepthMinMultiporte(u), r->gate, delta);
    setNbPulse(u, pulses);
  }
  // Wider than the test above: a depthGated value other than 0 and 1 sends the stored M-mode
  // depth, with a relative depth of 0.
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

}  // namespace

void setParamDopp(int M, int configureProbes) { setParamDoppDigital(M, configureProbes); }

void setParamDoppDigital(int M, int configureProbes) {
  // Returns before stopDoppler(), so read-only mode sends the boards nothing.
  if (modeReadOnly == 1) return;
  std::printf("******************* DOPPLER DIGITAL **********************\n");
  stopDoppler();
  if (configureProbes == 1) {
    // Only gates 0 and 2 configure a probe and, further down, a unit; gates 1 and 3 get just the
    // FFT gain and the emboli mode.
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
  // Kept because getNewResolHS() is handed the record itself; setParamResolution() needs the
  // resolution from before and after that call.
  const int before = active->resolution;
  getNewResolHS(active, before, M);
  setParamResolution(before, active->resolution, active->modeHS);
  for (int u = 0; u < getNbMaxKavirex(mode_bilateral); ++u) setModeM(u, M);
  setVolumeDoppler(soundValue);
  setRecordSoundTrack(flag_record_sound_track);
}

void initDefaultProbe() {
  for (int u = 0; u < 2; ++u) {
    configSonde(u, 3, 1, 0);
    setPowerFFT(u, 0, 2, 0);
    setDepthModeM(u, 0);
    setWindow(u, 0);
  }
  // Unit 1 ends with probe type 0, the value inUse() takes as no probe, which leaves unit 0 alone
  // with the default type 3.
  configSonde(1, 0, 1, 0);
}
