/*
 * Applies the display parameters dialog to the gates and the spectrum settings as soon as one of
 * its controls changes, not only at OK. on_ParamAff takes each change through the envelope rules,
 * the unit, the curve word and the spectrum settings, then closes the dialog if OK or Enter asked
 * for it and the no-spectrum test allows it. The rules work on a plain EnvelopeChoice, so they
 * need no widgets; affEnvelopValide carries the toggles into it and back. The toggles hold the
 * state between steps, which is why the rules have to be written back before the curves are read.
 */
#include "monitor/menu/display_dialog.h"

#include <cstring>

#include "common/dialogs/widget_flags.h"
#include "common/display/envelope_trace.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/param_spectre.h"
#include "common/records/gate_records.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/controls/sweep_controls.h"
#include "monitor/display/velocity_cursor.h"
#include "monitor/display/display_modes.h"
#include "monitor/state/draw_state.h"
#include "monitor/display/index_combos.h"
#include "monitor/display/page_display.h"
#include "monitor/state/pane_widgets.h"
#include "monitor/gates/doppler_settings.h"
#include "monitor/state/gate_globals.h"
#include "monitor/labels/parameter_labels.h"
#include "monitor/processing/monitor_processing.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/trends/trend_selection.h"
#include "platform/gui/photon.h"

namespace {

constexpr const char* kUpper = "PtToggleEnvMax";
constexpr const char* kLower = "PtToggleEnvMaxN";
constexpr const char* kDir = "PtToggleEnvPlusMoins";
constexpr const char* kMean = "PtToggleEnvMean";
constexpr const char* kNoSpectrum = "PtToggleButtonNoSpectrum";
constexpr const char* kThreshold = "PtNumericIntegerNoiseThreshold";

// False for a null or unnamed widget, so any sender can be tested.
bool isNamed(PtWidget_t* w, const char* name) {
  const char* n = w ? ApName(w) : nullptr;
  return n && std::strcmp(n, name) == 0;
}

void setUsable(const char* name, bool usable) {
  if (PtWidget_t* w = ApWidget(name))
    PtSetResource(w, Pt_ARG_FLAGS, usable ? 0L : Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
}

bool inUse(int g) { return pCurrentDopp[g] && pCurrentDopp[g]->probeType != 0; }

// A number outside 0..3 falls back to gate 0, which keeps the array index valid. The gate pointer
// can still be null, so callers test it.
int activeGate() { return num_spectre_actif >= 0 && num_spectre_actif < 4 ? num_spectre_actif : 0; }

// The two usable members keep their default of true here; affEnvelopValide replaces them with what
// the widgets show.
EnvelopeChoice readToggles() {
  EnvelopeChoice c;
  c.upper = widgetSet(kUpper);
  c.lower = widgetSet(kLower);
  c.dir = widgetSet(kDir);
  c.mean = widgetSet(kMean);
  c.noSpectrum = widgetSet(kNoSpectrum);
  return c;
}

EnvelopeToggle toggleOf(PtWidget_t* w) {
  if (isNamed(w, kUpper)) return EnvelopeToggle::Upper;
  if (isNamed(w, kLower)) return EnvelopeToggle::Lower;
  if (isNamed(w, kDir)) return EnvelopeToggle::Dir;
  if (isNamed(w, kMean)) return EnvelopeToggle::Mean;
  return EnvelopeToggle::Other;
}

// The unit pair behaves as one choice: the toggle pressed decides.
void applyUnit(PtWidget_t* widget) {
  // The toggle has already flipped when this runs. Releasing a set kHz therefore sets cm/s, and
  // the unit stored becomes 2; setting kHz clears cm/s and stores 1. For any other control cm/s
  // decides and the pair stays as it was.
  if (isNamed(widget, "PtToggleKHZ")) setWidgetFlags("PtToggleCMS", Pt_SET, !widgetSet("PtToggleKHZ"));
  const bool cms = widgetSet("PtToggleCMS");
  setWidgetFlags("PtToggleKHZ", Pt_SET, !cms);
  const int g = activeGate();
  if (!pCurrentDopp[g]) return;
  pCurrentDopp[g]->scaleUnit = cms ? 2 : 1;
  if (ptLabelUnitResolDopp[g]) PtSetResource(ptLabelUnitResolDopp[g], Pt_ARG_TEXT_STRING, cms ? "cm/s" : "kHz", 0);
}

void applyCurves(const EnvelopeChoice& c) {
  const int word = envelopeCurveWord(c);
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) pCurrentDopp[g]->courbe = uint8_t(word);
  courbeAff = word;
  // "+/-" counts as forward only: alone it gives word 4, showForward 1 and showReverse 0.
  CurrentParamSpectre.showForward = (c.upper || c.dir) ? 1 : 0;
  CurrentParamSpectre.showReverse = c.lower ? 1 : 0;
}

void applySpectrumSettings() {
  CurrentParamSpectre.smoothing = widgetSet("PtToggleButtonSmoothing") ? 1 : 0;
  writeModeSmoothingInFile();
  // Stored before the loop below, which passes the new threshold on to each gate in use together
  // with that gate's own gain.
  if (PtWidget_t* w = ApWidget(kThreshold)) CurrentParamSpectre.threshold = int32_t(PtGetLong(w, Pt_ARG_NUMERIC_VALUE));
  for (int g = 0; g < 4; ++g)
    if (inUse(g)) setParamAffineSpectre(g, pCurrentDopp[g]->gain, CurrentParamSpectre.threshold);
  CurrentParamSpectre.noSpectrum = widgetSet(kNoSpectrum) ? 1 : 0;
  if (const DoppGate* d = pCurrentDopp[activeGate()]) {
    addIndice_in_ComboDopp(*d);
    showChosenIndices(*d);
  }
}

// The dialog's way out once its settings hold.
void closeDisplayDialog() {
  activateExamMonitModified();
  // When fftStarted is not 1, the axes, speed sliders and index values are refreshed here by hand;
  // otherwise these steps are skipped.
  const bool live = fftStarted == 1;
  if (!live) {
    // The comparison may give -1 or 1, so it is tested against 0 rather than for one sign.
    const bool changed = getSpectrumParameterChange(&CurrentParamSpectre, &CurrentParamSpectreInit) != 0;
    for (int g = 0; g < 4; ++g) {
      if (!inUse(g)) continue;
      if (changed) affPosAxe(g);
      moveSliderSpeedValue(g, pCurrentDopp[g]->speedSlider);
    }
  }
  setTrendIndices();
  closeMonitorDialog(ApWidget("indices_courbe_aff"));
  if (!live) {
    // Pending drawing is sent out before the index values are drawn.
    PtFlush();
    for (int g = 0; g < 4; ++g)
      if (inUse(g)) affIndicesSpectre(num_col_aff, g);
  }
  if (const DoppGate* d = pCurrentDopp[activeGate()]) affResolution(d->resolution);
  // Lowered last: click handlers that test this flag stay inactive until the closing steps are
  // done.
  flag_window = 0;
}

}  // namespace

void applyEnvelopeRules(EnvelopeToggle changed, EnvelopeChoice& c, bool resolutionOk) {
  if (changed == EnvelopeToggle::Other) return;
  bool enable = false;
  // Also taken when one of the two is switched off while the other stays on, because an envelope
  // is still chosen.
  if ((changed == EnvelopeToggle::Upper || changed == EnvelopeToggle::Lower) && (c.upper || c.lower)) {
    enable = true;
    c.dir = false;
  } else if (changed == EnvelopeToggle::Dir && c.dir) {
    enable = true;
    c.upper = c.lower = false;
  }
  // With resolutionOk false, noSpectrumUsable keeps the value it came with: it is not raised here,
  // but not lowered either.
  if (enable) {
    c.meanUsable = true;
    if (resolutionOk) c.noSpectrumUsable = true;
  }
  // Checked whichever envelope toggle changed, so Mean pressed with no envelope is cleared again
  // at once.
  if (!c.upper && !c.lower && !c.dir) {
    c.mean = c.noSpectrum = false;
    c.meanUsable = c.noSpectrumUsable = false;
  }
}

int envelopeCurveWord(const EnvelopeChoice& c) {
  // Upper and lower share the value 1, so upper, lower and mean together give 1 + 2 = 3, the same
  // as upper with mean. "+/-" with mean gives 4 + 2 = 6.
  return ((c.upper || c.lower) ? 1 : 0) + (c.mean ? 2 : 0) + (c.dir ? 4 : 0);
}

void affEnvelopValide(PtWidget_t* toggle) {
  const EnvelopeToggle changed = toggleOf(toggle);
  if (changed == EnvelopeToggle::Other) return;
  EnvelopeChoice c = readToggles();
  // What the dialog shows now is the starting point of the rules.
  PtWidget_t* mean = ApWidget(kMean);
  PtWidget_t* none = ApWidget(kNoSpectrum);
  // A missing widget counts as not usable.
  c.meanUsable = mean && !(PtWidgetFlags(mean) & Pt_BLOCKED);
  c.noSpectrumUsable = none && !(PtWidgetFlags(none) & Pt_BLOCKED);
  applyEnvelopeRules(changed, c, flag_resol_monit_OK == 1);
  setWidgetFlags(kUpper, Pt_SET, c.upper);
  setWidgetFlags(kLower, Pt_SET, c.lower);
  setWidgetFlags(kDir, Pt_SET, c.dir);
  setWidgetFlags(kMean, Pt_SET, c.mean);
  setWidgetFlags(kNoSpectrum, Pt_SET, c.noSpectrum);
  setUsable(kMean, c.meanUsable);
  setUsable(kNoSpectrum, c.noSpectrumUsable);
  // Without columns carrying their resolution the spectrum controls stay greyed.
  if (flag_resol_monit_OK == 1) showActiveParamSpectre(c.noSpectrum ? 1 : 0);
}

int on_ParamAff(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  affEnvelopValide(widget);
  applyUnit(widget);
  applyCurves(readToggles());
  applySpectrumSettings();
  // The field's Enter closes like OK; its arrows only apply.
  const bool enterInField = isNamed(widget, kThreshold) && cbinfo && cbinfo->reason == Pt_CB_ACTIVATE;
  if (!isNamed(widget, "PtButtonOKParamAff") && !enterInField) return Pt_CONTINUE;
  // A refusal leaves the dialog open, but the settings applied above stay applied.
  if (testModeNoSpectrumOK() == -1) {
    launchMsgNoEnvSelected();
    return Pt_CONSUME;
  }
  closeDisplayDialog();
  return Pt_CONSUME;
}

int on_combo_indice_aff(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // Moving through the list also sends selections; only the final one may change the gate.
  if (!widget || !cbinfo || cbinfo->reason_subtype != Pt_LIST_SELECTION_FINAL || !cbinfo->cbdata) return Pt_CONTINUE;
  const char* name = ApName(widget);
  if (!name || std::strncmp(name, "PtComboBoxIndex", 15) != 0) return Pt_CONTINUE;
  // The character after the 15-letter stem is the slot, 2 for "PtComboBoxIndex2". If the name ends
  // there, '\0' - '0' is negative and the range test below refuses it.
  const int slot = name[15] - '0';
  const int item = static_cast<const PtListCallback_t*>(cbinfo->cbdata)->item_pos;
  const int g = activeGate();
  if (slot < 0 || slot > 3 || item < 1 || item > 25 || !TabIndiceValide[item - 1] || !pCurrentDopp[g])
    return Pt_CONTINUE;
  // Slots lie 6 elements apart and list positions start at 1: slot 2 with item 1 writes element 12
  // from TabIndiceValide[0].
  pCurrentDopp[g]->indexChoice[slot * 6] = uint32_t(TabIndiceValide[item - 1]->id);
  setIndices(g, num_filter);
  return Pt_CONTINUE;
}

void setDefaultIndicesN() {
  // One array per reverse index, each holding one label per gate, hence labels[g] in the inner
  // loop.
  PtWidget_t** const reverse[4] = {ptLabelIndexValueN0, ptLabelIndexValueN1, ptLabelIndexValueN2,
                                   ptLabelIndexValueN3};
  for (int g = 0; g < 4; ++g) {
    if (!inUse(g)) continue;
    for (PtWidget_t** labels : reverse)
      if (labels[g]) PtSetResource(labels[g], Pt_ARG_TEXT_STRING, "-----", 0);
  }
}

void registerDisplayDialogCallbacks() {
  ApRegisterCallback("on_ParamAff", on_ParamAff);
  ApRegisterCallback("on_combo_indice_aff", on_combo_indice_aff);
}
