/*
 * Carries probe settings between the configuration file and the records in memory. At reading, the
 * global keys go into CurrentParamSpectre first, then each probe section is read into a copy that
 * replaces the probe's record only if it passes the range checks. Saving goes the other way: a
 * record is kept as its probe's current one, then its section and the global keys are written. The
 * init functions use these records to set a vessel, gainValue and current_decalage, so the records
 * should be filled before them. Each function that opens the file closes it before it returns.
 */
#include "diag/files/probe_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/display/modem_image.h"  // flag_visu_modeM
#include "common/display/transfer_tables.h"
#include "common/records/probe_physics.h"
#include "diag/board/depth_model.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/proto_file.h"
#include "diag/state/diag_globals.h"
#include "diag/state/settings_state.h"
#include "platform/config/pxconfig.h"
#include "platform/devroot.h"

namespace {

constexpr const char* GLOBAL = "Global";
// This must stay the folder of FILE_PARAM_SONDE, since writeParamProbeInFile creates it just
// before opening that file.
constexpr const char* CONFIG_DIR = "/home/config";

int readInt(const char* section, const char* key, int dflt) {
  // The default is also the starting value, so a read that leaves v untouched still returns it.
  int v = dflt;
  PxConfigReadInt(section, key, dflt, &v);
  return v;
}
// A missing key gives the default and a console line.
int readIntNoisy(const char* section, const char* key, int dflt, const char* message) {
  int v = dflt;
  if (PxConfigReadInt(section, key, dflt, &v) != 1) std::printf("%s\n", message);
  return v;
}
// Reads the byte-wide settings of a probe section; a value that does not fit
// its byte marks the section damaged instead of wrapping into range.
struct ByteReader {
  const char* section;
  bool fits = true;
  // Without the test, 300 would be stored as 44 and -1 as 255, and both could pass a later range
  // check. The flag is never set back to true, so each section needs its own reader.
  uint8_t operator()(const char* key, int dflt) {
    const int v = readInt(section, key, dflt);
    if (v < 0 || v > 255) fits = false;
    return static_cast<uint8_t>(v);
  }
};

void writeInt(const char* section, const char* key, int value) {
  PxConfigWriteInt(section, key, PXCONFIG_FMT_INT_DECIMAL, value);
}

// Frequency 2 and unknown values share the default, as in sectionOfProbe, so a probe's section and
// its display record stay matched.
ParamSpectre* spectreRecordOf(int probefrequency) {
  switch (probefrequency) {
    case 1: return &CurrentSpectre1M;
    case 4: return &CurrentSpectre4M;
    case 8: return &CurrentSpectre8M;
    case 16: return &CurrentSpectre16M;
    default: return &CurrentSpectre2M;
  }
}

// Needs the file open, and must run before readSection, which copies the shared display flags from
// CurrentParamSpectre into each probe's record.
void readGlobal() {
  ParamSpectre& ps = CurrentParamSpectre;
  ps.affineCorrection = readIntNoisy(GLOBAL, "flag_affine", 1, "error read flag_affine");
  ps.showForward = readInt(GLOBAL, "flag_indiceP", 1);
  ps.showReverse = readInt(GLOBAL, "flag_indiceN", 0);
  ps.paletteMin = readInt(GLOBAL, "seuil_spectre_min", 32);
  ps.paletteMax = readInt(GLOBAL, "seuil_spectre_max", 256);
  ps.threshold = readInt(GLOBAL, "percent_noise", 5);
  ps.noSpectrum = readIntNoisy(GLOBAL, "modeEnvOnly", 0, "error read modeEnvOnly");
  ps.modeM = readInt(GLOBAL, "flag_modeM", 0);
  flag_visu_modeM = readInt(GLOBAL, "flag_visu_modeM", 0);
  current_depth_M_1M = readInt(GLOBAL, "depth_modeM_1M", 0);
  current_depth_M_2M = readInt(GLOBAL, "depth_modeM_2M", 0);
  current_depth_M_4M = readInt(GLOBAL, "depth_modeM_4M", 0);
  current_depth_M_8M = readInt(GLOBAL, "depth_modeM_8M", 0);
  current_depth_M_16M = readInt(GLOBAL, "depth_modeM_16M", 0);
}

// False when a setting of the section does not fit its byte.
bool readSection(int frequency, ParamDop& r) {
  const char* s = sectionOfProbe(frequency);
  ByteReader byte{s};
  r.probefrequency = byte("probefrequency", frequency);
  r.pulse = static_cast<int8_t>(readInt(s, "pulse", 1));
  r.powerconsigne = byte("powerconsigne", 6);
  r.depth = byte("depth", 34);
  // A stored 0 is replaced by 25, while a missing key gives 34. The gate below uses 6 in both
  // cases.
  if (r.depth == 0) r.depth = 25;
  r.gate = byte("gate", 6);
  if (r.gate == 0) r.gate = 6;
  r.resolcode = byte("resolcode", 3);
  r.mode_hs = byte("mode_hs", 0);
  r.decalage = static_cast<uint8_t>(readInt(s, "decalage", 32));
  r.signe = static_cast<uint8_t>(readInt(s, "signe", 0));
  r.gain = byte("gain", 12);
  r.filtre = byte("filtre", 1);
  r.speed = static_cast<uint8_t>(readInt(s, "speed", 1));
  r.angle = static_cast<int8_t>(readInt(s, "angle", 0));
  r.diameter = static_cast<uint8_t>(readInt(s, "diameter", 15));
  r.type_resol = static_cast<uint8_t>(readInt(s, "type_resol", 2));
  r.courbe_aff = static_cast<uint8_t>(readInt(s, "courbe_aff", 1));
  ParamSpectre& sp = r.spectre;
  sp.smoothing = readInt(s, "modeSmoothing", 0);
  // Values of 2 and above fall back to 0 instead of marking the section damaged.
  if (sp.smoothing >= 2) sp.smoothing = 0;
  sp.modeMThreshold = readInt(s, "seuil_palette_modeMMin", 20);
  sp.word16 = readInt(s, "seuil_palette_modeMMax", 100);
  sp.modeMValue[0] = byte("depth_modeM[0]", 0);
  sp.modeMValue[1] = byte("depth_modeM[1]", 0);
  sp.modeMGain[0] = byte("gain_modeM[0]", 6);
  sp.modeMGain[1] = byte("gain_modeM[1]", 6);
  const int normal = readInt(s, "nb_pulse_mode_normal", 20);
  const int modeM = readInt(s, "nb_pulse_modeM", 20);
  // The pulse counts are not fields of the record: they are handed over by frequency, and
  // writeSection fetches them again with getNbPulseEmission, 0 for the normal count and 1 for the
  // modeM one.
  saveNbPulseEmission(frequency, normal, modeM);
  char key[16];
  for (int k = 0; k < 6; ++k) {
    std::snprintf(key, sizeof key, "indice[%d]", k);
    r.indice[k].id = static_cast<uint32_t>(readInt(s, key, 0));
  }
  sp.affineCorrection = readInt(s, "flag_affine", 1);
  sp.modeM = readInt(s, "flag_modeM", 0);
  // The display flags shared by every probe.
  r.indiceP = static_cast<uint8_t>(CurrentParamSpectre.showForward);
  r.indiceN = static_cast<uint8_t>(CurrentParamSpectre.showReverse);
  r.modeEnvOnly = static_cast<uint8_t>(CurrentParamSpectre.noSpectrum);
  sp.showForward = CurrentParamSpectre.showForward;
  sp.showReverse = CurrentParamSpectre.showReverse;
  sp.noSpectrum = CurrentParamSpectre.noSpectrum;
  // The flag covers only the settings read through the byte reader; the range check in
  // readParamProbeInFile looks at the finished record.
  return byte.fits;
}

// The file must already be open for writing. Only the section of the record's own frequency is
// written here, so the settings of other probes are not passed on by this call.
void writeSection(const ParamDop& r) {
  const char* s = sectionOfProbe(r.probefrequency);
  writeInt(s, "probefrequency", r.probefrequency);
  writeInt(s, "pulse", r.pulse);
  writeInt(s, "powerconsigne", r.powerconsigne);
  writeInt(s, "depth", r.depth);
  writeInt(s, "gate", r.gate);
  writeInt(s, "resolcode", r.resolcode);
  writeInt(s, "mode_hs", r.mode_hs);
  writeInt(s, "decalage", r.decalage);
  writeInt(s, "signe", r.signe);
  writeInt(s, "gain", r.gain);
  writeInt(s, "filtre", r.filtre);
  writeInt(s, "speed", r.speed);
  writeInt(s, "angle", r.angle);
  writeInt(s, "diameter", r.diameter);
  writeInt(s, "type_resol", r.type_resol);
  writeInt(s, "courbe_aff", r.courbe_aff);
  writeInt(s, "modeSmoothing", r.spectre.smoothing);
  writeInt(s, "seuil_palette_modeMMin", r.spectre.modeMThreshold);
  writeInt(s, "seuil_palette_modeMMax", r.spectre.word16);
  writeInt(s, "depth_modeM[0]", r.spectre.modeMValue[0]);
  writeInt(s, "depth_modeM[1]", r.spectre.modeMValue[1]);
  writeInt(s, "gain_modeM[0]", r.spectre.modeMGain[0]);
  writeInt(s, "gain_modeM[1]", r.spectre.modeMGain[1]);
  writeInt(s, "nb_pulse_mode_normal", getNbPulseEmission(0, r.probefrequency));
  writeInt(s, "nb_pulse_modeM", getNbPulseEmission(1, r.probefrequency));
  char key[16];
  for (int k = 0; k < 6; ++k) {
    std::snprintf(key, sizeof key, "indice[%d]", k);
    // The cast is undone by the one in readSection: an id of 4294967295 is handed over as -1, and
    // -1 read back becomes 4294967295 again.
    writeInt(s, key, static_cast<int>(r.indice[k].id));
  }
}

// The keys mirror those of readGlobal. A key added to one function must be added to the other, or
// its setting will not come back at the next start.
void writeGlobal() {
  const ParamSpectre& ps = CurrentParamSpectre;
  writeInt(GLOBAL, "flag_affine", ps.affineCorrection);
  writeInt(GLOBAL, "flag_indiceP", ps.showForward);
  writeInt(GLOBAL, "flag_indiceN", ps.showReverse);
  writeInt(GLOBAL, "seuil_spectre_min", ps.paletteMin);
  writeInt(GLOBAL, "seuil_spectre_max", ps.paletteMax);
  writeInt(GLOBAL, "percent_noise", ps.threshold);
  writeInt(GLOBAL, "modeEnvOnly", ps.noSpectrum);
  writeInt(GLOBAL, "flag_modeM", ps.modeM);
  writeInt(GLOBAL, "flag_visu_modeM", flag_visu_modeM);
  writeInt(GLOBAL, "depth_modeM_1M", current_depth_M_1M);
  writeInt(GLOBAL, "depth_modeM_2M", current_depth_M_2M);
  writeInt(GLOBAL, "depth_modeM_4M", current_depth_M_4M);
  writeInt(GLOBAL, "depth_modeM_8M", current_depth_M_8M);
  writeInt(GLOBAL, "depth_modeM_16M", current_depth_M_16M);
}

}  // namespace

// Reading and writing both take the section name from here, so a changed name would cut a device
// off from the settings it already holds.
const char* sectionOfProbe(int probefrequency) {
  switch (probefrequency) {
    case 1: return "Sonde 1M";
    case 4: return "Sonde 4M";
    case 8: return "Sonde 8M";
    case 16: return "Sonde 16M";
    default: return "Sonde 2M";
  }
}

int readParamProbeInFile() {
  if (PxConfigOpen(FILE_PARAM_SONDE, PXCONFIG_READ) != 1) return -1;
  readGlobal();
  for (int f : {1, 2, 4, 8, 16}) {
    ParamDop* pen = currentPenOf(f);
    // A section out of range leaves the probe's record as it was.
    ParamDop read = *pen;
    const bool fits = readSection(f, read);
    // The byte test goes first because a shortened value may look valid to paramDopOutOfRange. The
    // reader does not keep the key that failed, hence the general wording "a setting".
    const char* bad = fits ? paramDopOutOfRange(read) : "a setting";
    if (bad) {
      std::printf("%s [%s]: %s out of range, section not used\n", FILE_PARAM_SONDE, sectionOfProbe(f), bad);
      continue;
    }
    *pen = read;
    // The probe's display record follows what its section holds.
    *spectreRecordOf(f) = pen->spectre;
  }
  PxConfigClose();
  sync();
  return 1;
}

void writeParamProbeInFile(const ParamDop* record) {
  // A device set up without the file (or its folder) gets both here: the
  // reader opens only this one path, so settings written anywhere else would
  // be lost at the next start.
  std::error_code ec;
  // An error here is not examined: if the folder is still missing, the open that follows fails and
  // reports it.
  std::filesystem::create_directories(platform::devicePath(CONFIG_DIR), ec);
  if (PxConfigOpen(FILE_PARAM_SONDE, PXCONFIG_CREATE) != 1) {
    std::fprintf(stderr, "error write file '%s': probe settings not kept\n", FILE_PARAM_SONDE);
    return;
  }
  // initCurrentProbe reads this key to choose the probe, so the record saved last decides which
  // probe comes up next.
  writeInt(GLOBAL, "current_probefrequency", record->probefrequency);
  writeSection(*record);
  writeGlobal();
  PxConfigClose();
  // Asks the system to put cached data on disk now, so the settings do not wait for its regular
  // write-back.
  sync();
}

void saveParamCurrentProbe(const ParamDop* record) {
  // In modeM the depth is first noted for this frequency, ahead of the file write at the end.
  if (CurrentParamSpectre.modeM == 1) setCurrentDepthModeM(record->probefrequency, CurrentParamSpectre.modeMValue[0]);
  ParamDop* target;
  switch (record->probefrequency) {
    case 1: target = &CurrentPen1M; break;
    case 2: target = &CurrentPen2M; break;
    // Two probes share frequency 4, so type_probe decides which of the two records is replaced.
    case 4: target = record->type_probe == 2 ? &CurrentPenTO : &CurrentPen4M; break;
    case 8: target = &CurrentPen8M; break;
    case 16: target = &CurrentPen16M; break;
    default: target = &CurrentPen4M; break;
  }
  // The caller may pass the probe's current record itself, which then needs no copy.
  if (target != record) *target = *record;
  writeParamProbeInFile(record);
}

// The record's probefrequency selects the section, so it must be set before the call. No other
// field changes.
int readGainValueInFile(ParamDop* record) {
  if (PxConfigOpen(FILE_PARAM_SONDE, PXCONFIG_READ) != 1) return -1;
  record->gain = static_cast<uint8_t>(readInt(sectionOfProbe(record->probefrequency), "gain", 7));
  PxConfigClose();
  return 1;
}

// Needs an examination with a vessel at index_exam_current, as nothing is checked here.
// loadParamDoppler ensures it by refusing an empty vessel list and setting the index to 0.
void initParamGlobal(Exam* exam) {
  ParamDop* p = &exam->vessels[static_cast<size_t>(index_exam_current)]->param;
  const ParamDop* pen = currentPenOf(p->probefrequency);
  gainValue = pen->gain;
  current_decalage = pen->decalage;
  initModeHS(p);
  setParamAffineSpectre(0, gainValue, CurrentParamSpectre.threshold);
}

void initCurrentPowerHP(ParamDop* p) {
  // Without the file the record keeps its own power.
  if (PxConfigOpen(FILE_PARAM_SONDE, PXCONFIG_READ) != 1) return;
  // Frequency 2 and unknown values keep this key.
  const char* key = "default_power2M";
  switch (p->probefrequency) {
    case 1: key = "default_power1M"; break;
    case 4: key = "default_power4M"; break;
    case 8: key = "default_power8M"; break;
    case 16: key = "default_power16M"; break;
    default: break;
  }
  // Once the file is open its answer replaces the record's power, so a missing key gives 0 and not
  // the previous value.
  int power = 0;
  PxConfigReadInt("Global", key, 0, &power);
  PxConfigClose();
  p->powerconsigne = static_cast<uint8_t>(power);
}

void initCurrentProbe(Exam* exam) {
  // Without a current vessel nothing happens, and the gain and baseline globals keep their values.
  if (!exam || index_exam_current < 0 || index_exam_current >= static_cast<int>(exam->vessels.size())) return;
  int frequency = 2;
  if (PxConfigOpen(FILE_PARAM_SONDE, PXCONFIG_READ) == 1) {
    PxConfigReadInt("Global", "current_probefrequency", 2, &frequency);
    // The file is closed here because initCurrentPowerHP opens it again for itself further down.
    PxConfigClose();
  } else {
    // A device without the file starts on the built-in 2 MHz settings.
    std::printf("error read file '/home/config/paramSonde.cfg'...\n");
    std::printf("built-in probe settings used\n");
  }
  ParamDop* p = &exam->vessels[static_cast<size_t>(index_exam_current)]->param;
  *p = *currentPenOf(frequency);
  gainValue = p->gain;
  current_decalage = p->decalage;
  // This follows the copy of the whole record, which would otherwise overwrite the default power.
  initCurrentPowerHP(p);
  initModeHS(p);
  setParamAffineSpectre(0, gainValue, CurrentParamSpectre.threshold);
}
