/*
 * Looks up probe constants by frequency code, keeps the adjustable pulse counts in globals, and
 * converts gate records to and from their stored form. Both conversions fill a fresh local record
 * through copyStoredFields and then assign it whole, so a field outside that list does not keep
 * what the target held before. The way back to a gate record also recomputes the values that
 * follow from the probe code.
 */
#include "common/records/probe_physics.h"

#include <cmath>
#include <cstring>

#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "common/records/name_field.h"

int nb_pulse_1M_normal = 20, nb_pulse_1M_modeM = 20;
int nb_pulse_2M_normal = 20, nb_pulse_2M_modeM = 20;
int nb_pulse_4M_normal = 20, nb_pulse_4M_modeM = 20;
int nb_pulse_8M_normal = 20, nb_pulse_8M_modeM = 20;
int nb_pulse_16M_normal = 16, nb_pulse_16M_modeM = 16;

namespace {

// Reading and saving share this lookup, which is why it returns a pointer. Saving under an
// unlisted code therefore changes the 2 MHz counts.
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

// Code 2 needs its own case here because the default is 0, not the 2 MHz value as in the other
// lookups.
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
  // Rounding comes before the division, so results are whole tenths: 15.4 becomes 15 and gives
  // 1.5, 19.25 gives 1.9, and 7.7 becomes 8 and gives 0.8.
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

// Integer division: 20 pulses give 5, 16 give 4, and a count below 4 gives 0.
int getDeltaEmission(int modeM, int freqCode) { return getNbPulseEmission(modeM, freqCode) / 4; }

int getFiltreValue(int resolution, int modeHS) {
  if (resolution >= 9) return 3;
  if (resolution >= 6) return 2;
  // The mode matters only below resolution 6; from 6 to 8 the result is 2 and from 9 up it is 3,
  // whatever the mode.
  return modeHS == 1 ? 0 : 1;
}

namespace {

// The fields the gate record and its stored form have in common, copied the
// same way in both directions.
template <typename To, typename From>
void copyStoredFields(To& to, const From& from) {
  // Fields are matched by name, not by position, so the two records may differ in layout. A field
  // added to both must be added here too, or it is lost in a save and reload.
  to.power = from.power;
  to.depth = from.depth;
  to.gate = from.gate;
  to.probeCode = from.probeCode;
  to.probeType = from.probeType;
  to.gateNumber = from.gateNumber;
  to.linkable = from.linkable;
  to.baseline = from.baseline;
  to.speed = from.speed;
  to.diameter = from.diameter;
  to.resolution = from.resolution;
  to.courbe = from.courbe;
  to.modeHS = from.modeHS;
  to.sound = from.sound;
  to.modeEmbole = from.modeEmbole;
  to.gain = from.gain;
  to.filter = from.filter;
  to.recordRevision = from.recordRevision;
  to.speedSlider = from.speedSlider;
  to.speedSlider2 = from.speedSlider2;
  to.signe = from.signe;
  to.scaleUnit = from.scaleUnit;
  to.signMode = from.signMode;
  to.angle = from.angle;
  to.probeIndex = from.probeIndex;
  to.depthGated = from.depthGated;
  to.gap = from.gap;
  to.side = from.side;
  // Zero-terminated within the 48 stored bytes: at most 47 bytes either way,
  // cut on a whole character.
  static_assert(sizeof from.vesselName >= 48 && sizeof to.vesselName >= 48);
  // strnlen bounds the read because a full source field may have no zero. The explicit 47 keeps
  // the same limit even when the target field is larger than 48 bytes.
  copyNameField(to.vesselName, sizeof to.vesselName,
                utf8Prefix(std::string_view(from.vesselName, strnlen(from.vesselName, 48)), 47));
  static_assert(sizeof to.indexChoice == sizeof from.indexChoice);
  std::memcpy(to.indexChoice, from.indexChoice, sizeof to.indexChoice);
}

}  // namespace

int fillStructSondeArchive(StructSondeArchive* out, const DoppGate* in) {
  StructSondeArchive s{};
  copyStoredFields(s, *in);
  *out = s;
  return 1;
}

int fillStructSondeProg(DoppGate* out, const StructSondeArchive* in) {
  DoppGate g{};
  copyStoredFields(g, *in);
  // probeCode stays as stored while freqCode is normalized: a stored 3 gives freqCode 2, 2.0 MHz
  // and 1.5 mm. This must come first, since the next two lines read freqCode.
  g.freqCode = uint8_t(normalizedCode(in->probeCode));
  g.frequency = getRealProbeFrequency(g.freqCode);
  g.coefPtMM = float(getCoefPtMM(g.freqCode));
  g.buildMark = 4;
  *out = g;
  return 1;
}
