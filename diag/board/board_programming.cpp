/*
 * Brings a vessel's record into valid ranges, derives M-mode depth, resolution and high-speed mode
 * from it, and sends the result to the board. The derived values are written back to the record
 * and to CurrentParamSpectre, so both agree with what was sent.
 */
#include "diag/board/board_programming.h"

#include <algorithm>

#include "common/records/device_options.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "diag/board/depth_model.h"
#include "diag/state/acquisition_state.h"
#include "diag/state/diag_globals.h"

namespace {

void (*modeMSwitchedOff)() = nullptr;

}  // namespace

void setModeMSwitchedOff(void (*follower)()) { modeMSwitchedOff = follower; }

void getNewResolHS(ParamDop* p, int M) { getNewResolHS(p, M, CurrentParamSpectre.modeMValue[0]); }

void getNewResolHS(ParamDop* p, int M, int depthModeM) {
  const int32_t t = getMintimeValue(M, getRealProbeFrequency(p->probefrequency), p->pulse == 1 ? 1 : 0, getNbPas(),
                                    depthModeM, p->depth, p->gate);
  const int limit = std::clamp(getLimitResolution(t), 0, 9);
  // The record's resolution can only go down here; a shorter limit is not undone by a later,
  // longer one.
  const int resolution = std::max(std::min(int(p->resolcode), limit), 0);
  p->resolcode = static_cast<uint8_t>(resolution);
  // High speed sends resolution + 3, and this test keeps that code within the limit. Resolution 1
  // with limit 5 gives high speed, code 4; with limit 3 it does not.
  p->mode_hs = (resolution < 3 && resolution + 2 < limit) ? 1 : 0;
}

void checkValidParamDopp(ParamDop* p) {
  const int minP = getDepthMinProbe(p->probefrequency), maxP = getDepthMaxProbe(p->probefrequency);
  // Not the nearest limit: on a range of 18 to 82, a depth of 90 becomes 18.
  if (p->depth < minP || p->depth > maxP) p->depth = static_cast<uint8_t>(minP);
  if (p->gate < 2 || p->gate > 31) p->gate = 6;
  if (p->powerconsigne > 7) p->powerconsigne = 0;
}

int setParamDoppDigital(ParamDop* p, int full) {
  checkValidParamDopp(p);
  int M = CurrentParamSpectre.modeM == 1 ? 1 : 0;
  const int delta = getDeltaEmission(M, p->probefrequency);
  stopDoppler();
  if (full == 1) {
    configSondeDIAG(p->probefrequency, p->pulse);
    setSigne(0, p->signe);
    setGainFFT(0, 7);
    setRecordSoundTrack(flag_record_sound_track);
  }
  int pulses = 20, relative = 0;
  // A reference, so the depth computed below lands in CurrentParamSpectre, where getNewResolHS
  // reads it. That is why getNewResolHS comes after this block.
  uint8_t& depthModeM = CurrentParamSpectre.modeMValue[0];
  if (p->pulse == 1) {
    pulses = getNbPulseEmission(M, p->probefrequency);
    depthModeM = static_cast<uint8_t>(getDepthModeM(M, p->depth, p->gate, delta, p->probefrequency));
    relative = getDepthRelative(M, depthModeM, p->depth, p->gate, delta);
  } else if (M) {
    // A continuous probe has no depth: no M-mode.
    CurrentParamSpectre.modeM = 0;
    M = 0;
    if (modeMSwitchedOff) modeMSwitchedOff();
  }
  getNewResolHS(p, M);
  if (p->pulse == 1) {
    setNbPorte(0, 1);
    setNbPulse(0, pulses);
    setDepthModeM(0, depthModeM);
    setDepthRelative(0, relative);
    setWindow(0, p->gate);
    setGap(0, 0);
    setPowerFFT(0, p->powerconsigne, p->probefrequency, mode_boost);
    setGainModeM(0, CurrentParamSpectre.modeMGain[0]);
  }
  setFiltre(0, p->filtre);
  setModeHS(0, p->mode_hs);
  setResolution(p->resolcode + (p->mode_hs == 1 ? 3 : 0));
  setModeM(0, M);
  return 0;
}

int setParamDopp(ParamDop* p, int full) { return setParamDoppDigital(p, full); }
