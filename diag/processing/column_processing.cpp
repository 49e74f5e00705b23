/*
 * Feeds ring columns to the shared processing core on one channel state, canalM1.
 * traitementSpectre and traitement check the column, refresh envDiag from the program-wide flags,
 * turn settings into GateSettings and pass both to the core. initColumnProcessing has to run
 * first, because refreshEnv renews the flags but not the fixed settings. An export runs the same
 * beat analysis on a state of its own, while the cursor path fills the index inputs directly from
 * the cursor positions.
 */
#include "diag/processing/column_processing.h"

#include <algorithm>
#include <cstdlib>

#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/beat_analysis.h"
#include "common/processing/traitement_spectre.h"
#include "common/records/probe_physics.h"
#include "devlib/board_tables.h"
#include "diag/exam/probe_records.h"
#include "diag/exam/proto_model.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"

GateProcessing canalM1;
ProcessingEnv envDiag;
int flag_protect_resol = 0;

namespace {

float resolutionOf(int code) { return calculResolution(code); }

ColonneSpectre* const* ringOf(uint8_t* const* table) {
  // The rings hold whole 320-byte columns; the core reads them as such.
  return reinterpret_cast<ColonneSpectre* const*>(table);
}

// The program-wide flags as they stand now.
void refreshEnv() {
  envDiag.fftStarted = fftStarted.load() == 1;
  envDiag.resolMonitOK = flag_resol_monit_OK == 1;
  envDiag.numLastColonne = num_last_colonne;
  envDiag.protectResol = flag_protect_resol == 1;
  envDiag.paramSpectre = &CurrentParamSpectre;
}

GateSettings settingsOf(const ParamDop& p, int channel) {
  GateSettings s;
  s.gate = channel;
  s.invert = p.signe == 1;
  // decalage is held as an unsigned byte; the cast brings negative shifts back, so 250 becomes -6.
  s.baseline = static_cast<int8_t>(p.decalage);
  s.freqCode = p.probefrequency;
  s.frequency = getRealProbeFrequency(p.probefrequency);
  s.resolutionCode = p.resolcode;
  s.modeHS = p.mode_hs;
  s.diameter = p.diameter;
  s.angle = p.angle;
  s.curveChoice = p.courbe_aff;
  // Each channel's table takes 256 entries. A channel outside 0..3 uses the nearest one, so 5
  // reads from entry 768 on.
  s.tableAffine = tableaffine + 256 * std::clamp(channel, 0, 3);
  return s;
}

// Resolution code a column is read with: the column's own while the whole
// ring is valid and columns carry it, else the record's.
int resolutionCodeFor(const ColonneSpectre& col, const ParamDop& p) {
  if (flag_resol_monit_OK == 1 && num_last_colonne == 0) return col.w(colw::kResolution);
  return p.resolcode;
}

}  // namespace

StructIndice* TabIndice() { return canalM1.indices.forward; }
StructIndice* TabIndiceN() { return canalM1.indices.reverse; }

// The result is never null, which is why the callers use it unchecked.
ParamDop* currentParamDop() {
  Vessel* v = currentVessel();
  return v ? &v->param : &CurrentPen2M;
}

void initColumnProcessing() {
  initGateProcessing(canalM1, kMaxIndexEntries);
  // This drops every earlier setting, so the assignments below and refreshEnv must come after it.
  envDiag = ProcessingEnv{};
  envDiag.resolutionRule = ResolutionRule::Diagnostic;
  envDiag.deriveEnvelopeCoefs = false;  // the display parameters carry A, X, S
  envDiag.markerWidth = 2;              // zero line on bins 2 x shift and 2 x shift + 1
  envDiag.calculResolution = resolutionOf;
  envDiag.flagEmbole = 0;
  refreshEnv();
}

void initStructEnvSpectreM1() { initStructEnvSpectreM1(canalM1.env, canalM1.envN); }

void initStructCorrelSpectre() {
  initStructCorrelSpectre(canalM1.correl);
  initStructCorrelSpectre(canalM1.correlN);
}

void traitementSpectre(uint8_t* const* raw, uint8_t* const* processed, int signe, int mode_hs, int decalage,
                       int /*type_probe*/, int channel, int column) {
  if (column < 0 || column >= buff_spectre_length || !raw[column] || !processed[column]) return;
  refreshEnv();
  // Only sign and baseline come from the caller. The other fields stay zero, s.modeHS included, so
  // mode_hs acts through toProbe alone.
  ParamDop p{};
  p.signe = static_cast<uint8_t>(signe);
  p.decalage = static_cast<uint8_t>(decalage);
  GateSettings s = settingsOf(p, channel);
  // Peaks take their high-speed form only for flag 2.
  s.toProbe = mode_hs == 2;
  traitementSpectre(envDiag, canalM1, s, *ringOf(raw)[column], *ringOf(processed)[column]);
}

void traitement(uint8_t* const* table, int column, int direction) {
  if (column < 0) column = 0;
  if (column >= buff_spectre_length || !table[column]) return;
  ParamDop* p = currentParamDop();
  // The cursors replace the beat analysis only while frozen; during acquisition the columns are
  // analysed even with the cursor mode on.
  if (fftStarted.load() == 0 && p->mode_curseur == 1) {
    traitementCurseur(table, column);
    return;
  }
  refreshEnv();
  GateSettings s = settingsOf(*p, 0);
  // The 4 MHz TO probe adds its rise and flow times.
  s.toProbe = p->type_probe == 2;
  traitement(envDiag, canalM1, s, ringOf(table), buff_spectre_length, column, direction);
  // The resolution and high-speed flag held in s after the call go back to the record only when
  // frozen, with a wholly valid ring whose columns carry them, and with flag_protect_resol clear.
  if (flag_resol_monit_OK == 1 && num_last_colonne == 0 && fftStarted.load() == 0 && flag_protect_resol == 0) {
    p->resolcode = static_cast<uint8_t>(s.resolutionCode);
    p->mode_hs = static_cast<uint8_t>(s.modeHS);
  }
}

// The index setup runs on copies of canalM1 and envDiag, and the caller owns the returned state.
// It must be made before the first traitementExport call, which needs it as g.
std::unique_ptr<GateProcessing> exportProcessingState() {
  auto g = std::make_unique<GateProcessing>(canalM1);
  refreshEnv();
  ProcessingEnv env = envDiag;
  initIndices(env, *g);
  const GateSettings s = settingsOf(*currentParamDop(), 0);
  g->calcul.frequency = s.frequency;
  g->calcul.diameter = s.diameter;
  g->calcul.angle = s.angle;
  return g;
}

void traitementExport(GateProcessing& g, uint8_t* const* table, int column, int direction) {
  // A negative column is refused here, whereas traitement raises it to 0. The settings left in s
  // are not written back to the record either.
  if (column < 0 || column >= buff_spectre_length || !table[column]) return;
  refreshEnv();
  ProcessingEnv env = envDiag;
  const ParamDop* p = currentParamDop();
  GateSettings s = settingsOf(*p, 0);
  s.toProbe = p->type_probe == 2;
  traitement(env, g, s, ringOf(table), buff_spectre_length, column, direction);
}

void traitementCurseur(uint8_t* const* table, int column) {
  if (column < 0) column = 0;
  if (column >= buff_spectre_length || !table[column]) return;
  ParamDop* p = currentParamDop();
  const ColonneSpectre& col = *ringOf(table)[column];
  CalculIndice& in = canalM1.calcul;
  in.frequency = getRealProbeFrequency(p->probefrequency);
  in.diameter = p->diameter;
  in.angle = p->angle;
  in.resolution = calculResolution(resolutionCodeFor(col, *p));

  const int shift = p->decalage;
  const int h0 = p->pos_curseur[0], h1 = p->pos_curseur[1];
  // Cursor heights count from the zero line, two bins a step, and the higher cursor is taken as
  // systole whichever it is. With shift 10 and cursors at 40 and 110, high is 200 and low 60; a
  // cursor under the zero line gives 0.
  const int high = std::clamp((std::max(h0, h1) - shift) * 2, 0, 0xFFFF);
  const int low = std::clamp((std::min(h0, h1) - shift) * 2, 0, 0xFFFF);
  // The distance between the time cursors is in display steps, and speedDopp turns it into
  // columns: 50 steps at speed 2 make 100.
  const int t = std::abs(int(p->pos_rc[1]) - int(p->pos_rc[0])) * speedDopp;
  // The mean height is estimated as the low one plus a third of the difference. For 200 and 60
  // over 100 columns that is 60 + 46 = 106, so the sum is 10600.
  const int sum = t * (low + (high - low) / 3);
  in.sysHeight = in.sysMean = static_cast<uint16_t>(high);
  in.edHeight = in.edMean = static_cast<uint16_t>(low);
  in.minHeight = static_cast<int16_t>(std::min(low, 0x7FFF));
  in.period = static_cast<uint16_t>(std::min(t, 0xFFFF));
  in.sumHeights = in.sumMeans = sum;
  in.noBeat = 0;
  const ParamTO& to = envDiag.paramTO ? *envDiag.paramTO : CurrentParamTO;
  for (int k = 0; k < canalM1.indices.count; ++k) calculeindice(canalM1.indices.forward[k], in, envDiag.filter, to);
}

void upgradeBufferSpectre(ParamDop* record, int channel) {
  if (fftStarted.load() == 1 || !record) return;
  // Envelope and peak state carry over from column to column, so they restart before the first
  // column and the loop runs in time order.
  initStructEnvSpectreM1();
  initStructCorrelSpectre();
  for (int c = std::max(num_last_colonne, 0); c < buff_spectre_length; ++c)
    traitementSpectre(bufferOrderBrut, bufferOrder, record->signe, record->mode_hs, record->decalage,
                      record->type_probe, channel, c);
}
