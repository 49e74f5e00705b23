#include "common/records/probe_physics.h"

#include <cmath>
#include <cstring>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"

int nb_pulse_1M_normal = 20, nb_pulse_1M_modeM = 20;
int nb_pulse_2M_normal = 20, nb_pulse_2M_modeM = 20;
int nb_pulse_4M_normal = 20, nb_pulse_4M_modeM = 20;
int nb_pulse_8M_normal = 20, nb_pulse_8M_modeM = 20;
int nb_pulse_16M_normal = 16, nb_pulse_16M_modeM = 16;

namespace {

int* pulseCounts(int freqCode, bool modeM) {
  switch (freqCode) {
    case 1: return modeM ? &nb_pulse_1M_modeM : &nb_pulse_1M_normal;
    case 4: return modeM ? &nb_pulse_4M_modeM : &nb_pulse_4M_normal;
    case 8: return modeM ? &nb_pulse_8M_modeM : &nb_pulse_8M_normal;
    case 16: return modeM ? &nb_pulse_16M_modeM : &nb_pulse_16M_normal;
    default: return modeM ? &nb_pulse_2M_modeM : &nb_pulse_2M_normal;
  }
}

int normalizedCode(int c) { return (c == 1 || c == 4 || c == 8 || c == 16) ? c : 2; }

}  // namespace

float getRealProbeFrequency(int freqCode) {
  switch (freqCode) {
    case 1: return 1.6f;
    case 4: return 4.0f;
    case 8: return 8.0f;
    case 16: return 16.0f;
    default: return 2.0f;
  }
}

float getOffsetDepth(int freqCode) {
  switch (freqCode) {
    case 1: return offset_mm_1M;
    case 2: return offset_mm_2M;
    case 4: return offset_mm_4M;
    case 8: return offset_mm_8M;
    case 16: return offset_mm_16M;
    default: return 0.0f;
  }
}

double getCoefPtMM(int freqCode) {
  float k;
  switch (freqCode) {
    case 1: k = 19.25f; break;
    case 4: k = 7.7f; break;
    case 8: k = 3.85f; break;
    case 16: k = 1.925f; break;
    default: k = 15.4f; break;
  }
  return double(std::lroundf(k)) / 10.0;
}

int getNbPas() { return 4; }
int getDefaultDepthMMin() { return 30; }

int saveNbPulseEmission(int freqCode, int normal, int modeM) {
  *pulseCounts(freqCode, false) = normal;
  *pulseCounts(freqCode, true) = modeM;
  return 0;
}

int getNbPulseEmission(int modeM, int freqCode) { return *pulseCounts(freqCode, modeM != 0); }

int getDeltaEmission(int modeM, int freqCode) { return getNbPulseEmission(modeM, freqCode) / 4; }

int getFiltreValue(int resolution, int modeHS) {
  if (resolution >= 9) return 3;
  if (resolution >= 6) return 2;
  return modeHS == 1 ? 0 : 1;
}

int fillStructSondeArchive(StructSondeArchive* out, const DoppGate* in) {
  StructSondeArchive s{};
  s.power = in->power;
  s.depth = in->depth;
  s.gate = in->gate;
  s.probeCode = in->probeCode;
  s.probeType = in->probeType;
  s.gateNumber = in->gateNumber;
  s.linkable = in->linkable;
  s.baseline = in->baseline;
  s.speed = in->speed;
  s.diameter = in->diameter;
  s.resolution = in->resolution;
  s.courbe = in->courbe;
  s.modeHS = in->modeHS;
  s.sound = in->sound;
  s.modeEmbole = in->modeEmbole;
  s.gain = in->gain;
  s.filter = in->filter;
  s.recordRevision = in->recordRevision;
  s.speedSlider = in->speedSlider;
  s.speedSlider2 = in->speedSlider2;
  s.signe = in->signe;
  s.scaleUnit = in->scaleUnit;
  s.signMode = in->signMode;
  s.angle = in->angle;
  s.probeIndex = in->probeIndex;
  s.depthGated = in->depthGated;
  s.gap = in->gap;
  s.side = in->side;
  // Zero-terminated within the 48 stored bytes.
  size_t n = strnlen(in->vesselName, sizeof s.vesselName - 1);
  std::memcpy(s.vesselName, in->vesselName, n);
  std::memcpy(s.indexChoice, in->indexChoice, sizeof s.indexChoice);
  *out = s;
  return 1;
}

int fillStructSondeProg(DoppGate* out, const StructSondeArchive* in) {
  DoppGate g{};
  g.power = in->power;
  g.depth = in->depth;
  g.gate = in->gate;
  g.probeCode = in->probeCode;
  g.probeType = in->probeType;
  g.gateNumber = in->gateNumber;
  g.linkable = in->linkable;
  g.baseline = in->baseline;
  g.speed = in->speed;
  g.diameter = in->diameter;
  g.resolution = in->resolution;
  g.courbe = in->courbe;
  g.modeHS = in->modeHS;
  g.sound = in->sound;
  g.modeEmbole = in->modeEmbole;
  g.gain = in->gain;
  g.filter = in->filter;
  g.recordRevision = in->recordRevision;
  g.speedSlider = in->speedSlider;
  g.speedSlider2 = in->speedSlider2;
  g.signe = in->signe;
  g.scaleUnit = in->scaleUnit;
  g.signMode = in->signMode;
  g.angle = in->angle;
  g.probeIndex = in->probeIndex;
  g.depthGated = in->depthGated;
  g.gap = in->gap;
  g.side = in->side;
  // A stored name may fill all 48 bytes: keep at most 47 characters.
  size_t n = strnlen(in->vesselName, sizeof in->vesselName - 1);
  std::memcpy(g.vesselName, in->vesselName, n);
  std::memcpy(g.indexChoice, in->indexChoice, sizeof g.indexChoice);
  g.freqCode = uint8_t(normalizedCode(in->probeCode));
  g.frequency = getRealProbeFrequency(g.freqCode);
  g.coefPtMM = float(getCoefPtMM(g.freqCode));
  g.buildMark = 4;
  *out = g;
  return 1;
}
