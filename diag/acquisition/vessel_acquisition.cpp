/*
 * Takes one vessel through its life on the live channel: programming and starting the board,
 * freezing, storing and showing again. lancerVaisseau checks the index, then reloads a stored
 * vessel from its file, shows an empty one in archive mode, or hands over to startAcquisition.
 * stopAcquisition freezes the signal and has stopFFT put the columns in time order;
 * saveAcquisition belongs after it, since saveImageinProto reads bufferOrder. The steps share
 * globals such as num_last_colonne, num_col_aff, speedDopp and CurrentParamSpectre, so what one
 * leaves there the next one uses.
 */
#include "diag/acquisition/vessel_acquisition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "common/display/envelope_trace.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/records/device_options.h"
#include "common/records/probe_physics.h"
#include "devlib/board_commands.h"
#include "devlib/board_tables.h"
#include "diag/acquisition/fft_control.h"
#include "diag/board/depth_model.h"
#include "diag/board/speed_rules.h"
#include "diag/cursors/cursors.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/files/exam_file.h"
#include "diag/files/load_protocol.h"
#include "diag/files/probe_file.h"
#include "diag/files/settings.h"
#include "diag/files/vessel_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/index_set.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "platform/config/pxconfig.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_types.h"
#include "platform/gui/pt_widget.h"

int val_retour_lancerVaisseau = 0;

namespace {

// A configuration that cannot be opened gives 0, and so does a missing entry, whose default is 0.
int readModeSmoothing() {
  int v = 0;
  if (PxConfigOpen("/home/config/fileInit.cfg", PXCONFIG_READ) != 1) return 0;
  PxConfigReadBool("Doppler", "Mode_smoothing", 0, &v);
  PxConfigClose();
  return v;
}

void damage(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) PtDamageWidget(w);
}

// The block starts zeroed, so slots not filled here read 0. The marker slots 128, 133, 134 and 137
// are among them; backReference writes those.
SpectrumBlock blockOf(const ColonneSpectre& col) {
  SpectrumBlock b{};
  std::memcpy(b.w, col.bins, 256);
  b.w[129] = col.w(colw::kFwdHeight);
  b.w[130] = col.w(colw::kFwdMean);
  b.w[131] = col.w(colw::kDirEnvelope);
  b.w[132] = col.w(colw::kModeHS);
  b.w[135] = col.w(colw::kRevHeight);
  b.w[136] = col.w(colw::kRevMean);
  b.w[142] = col.w(colw::kResolution);
  b.w[143] = col.w(colw::kModeHS);
  return b;
}

// c is not checked here, so callers keep it inside the ring; backReference tests c - d before it
// asks.
const ColonneSpectre& orderedColumn(int c) { return *reinterpret_cast<const ColonneSpectre*>(bufferOrder[c]); }

// Block (b - d / speedDopp) takes word `height` of column c - d into `slot`.
void backReference(std::vector<SpectrumBlock>& blocks, int c, int b, int d, int height, int slot, bool atLeastOne) {
  // At least 1, because it divides the distance. With speedDopp 4, block 10 and distance 9, 9 / 4
  // is 2 and the word goes into block 8.
  const int speed = std::max(speedDopp, 1);
  const int target = b - d / speed;
  // A point that lies before the first column or the first block has nowhere to go and is dropped.
  if (c - d < 0 || target < 0 || target >= static_cast<int>(blocks.size())) return;
  uint16_t v = orderedColumn(c - d).w(height);
  // Raised to 1 so that a height of 0 still differs from a slot without a marker.
  if (atLeastOne && v == 0) v = 1;
  blocks[static_cast<size_t>(target)].w[slot] = v;
}

// Operator message about a stored vessel's file; only with the Doppler
// window (there is no one to read it otherwise), also while it opens.
void alertVesselFile(const char* text) {
  std::printf("%s\n", text);
  PtWidget_t* window = ApWidget("doppler");
  if (!window) return;
  const char* ok[] = {"OK"};
  PtAlert(window, nullptr, "Alert", nullptr, text, nullptr, 1, ok, nullptr, 1, 1, Pt_MODAL);
}

constexpr const char* kVesselFileNotWritten = "The vessel file could not be written: the vessel stays in memory only.";
constexpr const char* kVesselFileNotRead = "The vessel file could not be read: its spectrum cannot be shown.";

}  // namespace

int getTimeExam() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // 14:05:09 becomes 140509, and 9:05:03 becomes 90503, without a leading zero.
  return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

// Takes the lock itself, so the caller must not hold it: one thread cannot lock a std::mutex
// twice.
void resetBufferSpectre() {
  std::lock_guard<std::mutex> lock(mutex);
  clearRings();
}

// The answer is the number of acquired vessels, so 0 means that the exam is empty.
int testExamEmpty(Exam* exam) {
  int n = 0;
  for (const auto& v : exam->vessels) n += v->v.acquired ? 1 : 0;
  return n;
}

// The same index codes as lancerVaisseau, but exam must not be null. With 5 vessels, 4 gives 0, 5
// gives 1 and -1 gives 2.
int checkVesselProtocolLimit(Exam* exam, int k) {
  if (k < 0) return 2;
  if (k >= static_cast<int>(exam->vessels.size())) return 1;
  return 0;
}

void setParamSpectreProbe(const ParamSpectre* source, ParamSpectre* destination) { *destination = *source; }

// k must already be a valid index, as lancerVaisseau makes sure. Read-only mode returns before
// anything is touched.
int startAcquisition(Exam* exam, int k) {
  if (modeReadOnly == 1) return -2;
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  ParamDop* p = &vessel->param;
  stopDoppler();
  flag_protect_resol = 1;
  // Live columns carry their resolution: without this they are never
  // processed, and a stored vessel keeps empty blocks.
  flag_resol_monit_OK = 1;
  bufferFill = 0;
  num_col_aff = 0;
  num_col_aff_acq = 0;
  mode_boost = 0;
  cmpt_mode_boost = 0;
  timer_start_valid = 0;
  cmpt_error_start = 0;
  moveHorizontalCursorInOut(0);
  initIndices(envDiag, canalM1);
  resetBufferSpectre();
  damage("PtRawTopDopp");
  damage("PtRawTrendModeM");

  p->gain = static_cast<uint8_t>(gainValue);
  p->decalage = static_cast<uint8_t>(current_decalage);
  readGainValueInFile(p);
  // This replaces the whole record, including the gain and decalage set just above. It has to come
  // before setindices and the lines that follow, which take their values from p.
  if (p->flag_probe_record == 1) *p = *currentPenFor(*p);

  setindices(p);
  setSpeedDopp(p->speed);
  courbeAff = p->courbe_aff;
  CurrentParamSpectre.noSpectrum = p->modeEnvOnly;
  CurrentParamSpectre.showForward = p->indiceP;
  CurrentParamSpectre.showReverse = p->indiceN;
  CurrentParamSpectre.smoothing = readModeSmoothing();
  setParamAffineSpectre(0, p->gain, CurrentParamSpectre.threshold);

  // This can also correct p, lower its resolution and switch M-mode off, so the parameters are
  // displayed only after it.
  setParamDoppDigital(p, 1);

  p->version = 2;
  p->pos_rc[0] = p->pos_rc[1] = 0;
  p->pos_curseur[0] = p->pos_curseur[1] = p->decalage;
  p->mode_curseur = 0;
  p->time_frozen = 0;

  // Swapping with an empty temporary gives the table's memory back, which clear() need not do.
  if (vessel->v.acquired) {
    // Acquired again: what was stored is discarded.
    std::vector<SpectrumBlock>().swap(vessel->blocks);
    vessel->v.acquired = 0;
  }
  initStructCorrelSpectre();
  initStructEnvSpectreM1();
  startFFT();
  if (setSound(0, 1) >= 0) soundState = 1;
  setVolumeDoppler(soundValue);
  affParamDopp(p, 1);
  val_retour_lancerVaisseau = 0;
  setModifiedState();
  return 0;
}

void stopAcquisition() {
  stopFFT();
  ParamDop* p = currentParamDop();
  // Only the board goes to power 0; the record keeps its powerconsigne for the next start.
  if (modeReadOnly == 0) setPowerFFT(0, 0, p->probefrequency, 0);
  upgradeBufferSpectre(p, 0);
  p->mode_curseur = 0;
  p->time_frozen = static_cast<uint32_t>(getTimeExam());
  // The M-mode depth in use becomes the remembered one, from which getDepthModeM starts when
  // M-mode is on.
  setCurrentDepthModeM(p->probefrequency, CurrentParamSpectre.modeMValue[0]);
  saveParamCurrentProbe(p);
  affSpectre(-1);
  showFrozenCursors(p);
  // The time scale now counts from the first valid column, as a stored
  // vessel's does when it is shown again.
  affSpeedDopp();
  affResolDopp2(p);
  // Frozen, the M-mode depth no longer moves: its field and slider say so.
  affParamModeM(p);
}

// The flag sits on a later column than the two points it describes, so each distance is followed
// back to its own column.
void saveMarkerImage(std::vector<SpectrumBlock>& blocks, int c, int b) {
  const ColonneSpectre& col = orderedColumn(c);
  if (col.w(colw::kFwdBeatFlag) != 1) return;
  backReference(blocks, c, b, col.w(colw::kFwdSysDist), colw::kFwdHeight, 133, false);
  backReference(blocks, c, b, col.w(colw::kFwdEndDist), colw::kFwdHeight, 134, true);
}

void saveMarkerImageN(std::vector<SpectrumBlock>& blocks, int c, int b) {
  const ColonneSpectre& col = orderedColumn(c);
  if (col.w(colw::kRevBeatFlag) != 1) return;
  backReference(blocks, c, b, col.w(colw::kRevSysDist), colw::kRevHeight, 137, false);
  backReference(blocks, c, b, col.w(colw::kRevEndDist), colw::kRevHeight, 128, true);
}

std::vector<SpectrumBlock>& saveImageinProto(Vessel* vessel) {
  // A stored table is reused; entries no column reaches stay zero blocks.
  std::vector<SpectrumBlock>& blocks = vessel->blocks;
  blocks.assign(NB_BLOCKS_VESSEL, SpectrumBlock{});
  const int speed = std::max(speedDopp, 1);
  const int first = std::max(num_col_aff, 0);
  // With speed 4 and first 100 the range ends at column 3300, or earlier at the ring's end: 3200
  // columns for 800 blocks. This is what keeps made inside the table.
  const int end = std::min(first + speed * NB_BLOCKS_VESSEL, buff_spectre_length);
  int made = 0;
  for (int c = first; c < end; ++c) {
    // One column in speed opens a block, but all of them are searched for markers: with first 100
    // and speed 4, column 106 belongs to block 1, opened by column 104. Markers point back to
    // blocks already made, so no later blockOf wipes them.
    if ((c - first) % speed == 0) blocks[static_cast<size_t>(made++)] = blockOf(orderedColumn(c));
    const int b = made - 1;
    saveMarkerImage(blocks, c, b);
    saveMarkerImageN(blocks, c, b);
  }

  // The indices are computed again from the first valid column, not from the first displayed one,
  // so valid columns before the displayed part count too.
  initIndices(envDiag, canalM1);
  setindices(&vessel->param);
  for (int c = std::max(num_last_colonne, 0); c < end; ++c) {
    traitement(bufferOrder, c, 1);
    traitement(bufferOrder, c, -1);
  }
  for (int k = 0; k < 6; ++k) {
    IndexSlot& slot = vessel->param.indice[k];
    slot.value_p = TabIndice()[k].value;
    slot.valid_p = TabIndice()[k].valid;
    slot.value_n = TabIndiceN()[k].value;
    slot.valid_n = TabIndiceN()[k].valid;
  }
  return blocks;
}

void saveAcquisition(Exam* exam, int k) {
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  // lancerVaisseau needs both column numbers to show the stored vessel at the same place.
  vessel->v.first_valid_col = num_last_colonne;
  vessel->v.first_displayed_col = num_col_aff;
  saveImageinProto(vessel);
  // A failed write only raises the message; the restore copy and the remembered depth are still
  // dealt with.
  if (saveImageInFile(vessel, k) != 0) alertVesselFile(kVesselFileNotWritten);
  if (mode_archive != 2) saveRestoreProto(exam);
  setCurrentDepthModeM(vessel->param.probefrequency, CurrentParamSpectre.modeMValue[0]);
}

// A negative k gives 2 even when exam is null; a null exam otherwise gives 1.
int lancerVaisseau(Exam* exam, int k) {
  if (k < 0) return 2;
  if (!exam || k >= static_cast<int>(exam->vessels.size())) return 1;
  if (modeReadOnly == 0 && setSound(0, 0) >= 0) soundState = 0;
  initStructEnvSpectreM1();
  initStructCorrelSpectre();
  Vessel* vessel = exam->vessels[static_cast<size_t>(k)].get();
  if (vessel->v.acquired) {
    // Rings emptied and board stopped before the file is loaded, so that no live column mixes with
    // the stored ones.
    resetBufferSpectre();
    stopFFT();
    num_last_colonne = vessel->v.first_valid_col;
    // A vessel whose file cannot be read is shown empty and never stored
    // again from the empty rings: what the restore copy holds of it stays.
    const bool read = loadImageInFile(vessel) == 0;
    state_instrument = read ? 0 : 2;
    if (!read) alertVesselFile(kVesselFileNotRead);
    setModuleVaVModeM(vessel->param.spectre.modeM);
    affParamDopp(&vessel->param, 1);
    setSpeedDopp(vessel->param.speed);
    num_col_aff = vessel->v.first_displayed_col;
    affSpectre(vessel->v.first_displayed_col);
    showFrozenCursors(&vessel->param);
    affSpeedDopp();
    return 0;
  }
  if (flag_archive != 0) {
    std::printf("Vaisseau non acquis!!\n");
    std::printf("Mode_archive --> pas de lancement de l'acquisition...\n");
    state_instrument = 2;
    resetBufferSpectre();
    // Leaves room for 800 blocks at the end of the ring: at speedDopp 4 the last 3200 columns, or
    // everything from column 0 if the ring is shorter.
    num_last_colonne = std::max(buff_spectre_length - speedDopp * 800, 0);
    affParamDopp(&vessel->param, 1);
    affSpectre(-1);
    return 0;
  }
  const int r = startAcquisition(exam, k);
  return (r == -1 || r == -2) ? r : 0;
}
