/*
 * Prepares the display-parameter dialog from the active gate and the current spectrum parameters.
 * The catalogue is filtered into TabIndiceValide and the four lists together, then the chosen
 * names, curve toggles and units are set, and the spectrum controls are enabled or blocked at the
 * end. Nothing is written back to the gate, and the copy for cancelling is taken once the widgets
 * are filled.
 */
#include "monitor/display/index_combos.h"

#include <cstdio>

#include "common/dialogs/widget_flags.h"
#include "common/display/spectre_image.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "common/processing/transfer_table.h"
#include "monitor/display/display_modes.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_resources.h"

ParamSpectre CurrentParamSpectreInit;

namespace {

PtWidget_t* combo(int k) {
  char name[32];
  std::snprintf(name, sizeof name, "PtComboBoxIndex%d", k);
  return ApWidget(name);
}

void blockAndGrey(const char* name) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_FLAGS, Pt_BLOCKED | Pt_GHOST, Pt_BLOCKED | Pt_GHOST);
}

// Goes from the catalogue row to its name number and from there to the text; a number out of range
// at either step, or a missing name table, gives an empty string.
const char* longName(int row) {
  if (row < 0 || row >= kNbIndices || !pStr_Indice) return "";
  const int name = TabIndiceSRC[row].nameNo;
  return name >= 0 && name < kNbIndices ? pStr_Indice[name] : "";
}

void setLabelInt(const char* name, int value) {
  PtWidget_t* w = ApWidget(name);
  if (!w) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

}  // namespace

void addIndice_in_ComboDopp(const DoppGate& gate) {
  for (int k = 0; k < 4; ++k)
    if (PtWidget_t* c = combo(k)) PtListDeleteAllItems(c);
  for (const StructIndice*& p : TabIndiceValide) p = nullptr;
  int count = 0;
  for (int r = 0; r < kNbIndices; ++r) {
    if (!checkIndiceValid(gate.probeIndex, gate.scaleUnit, gate.courbe, r)) continue;
    // The table is packed in the same order as the lists, so the first item belongs to entry 0
    // even when catalogue row 0 was refused. Changing one order without the other would make a
    // selection point to the wrong index.
    TabIndiceValide[count++] = &TabIndiceSRC[r];
    const char* item = longName(r);
    for (int k = 0; k < 4; ++k)
      if (PtWidget_t* c = combo(k)) PtListAddItems(c, &item, 1, 0);
  }
}

void showChosenIndices(const DoppGate& gate) {
  for (int k = 0; k < 4; ++k)
    if (PtWidget_t* c = combo(k)) PtSetResource(c, Pt_ARG_TEXT_STRING, longName(int(gate.indexChoice[k * 6])), 0);
}

void setCurrentParamSpectre(const ParamSpectre& p, int gain) {
  setWidgetFlags("PtToggleButtonSmoothing", Pt_SET, p.smoothing == 1);
  setWidgetFlags("PtToggleButtonAffineCorrection", Pt_SET, p.affineCorrection == 1);
  // The upper limit comes from the gain, and the lower one is derived from it and the threshold,
  // so the upper one is needed first.
  const int top = getSeuilAffineMax(gain);
  setLabelInt("PtLabelSeuilAffineMax", top);
  setLabelInt("PtLabelSeuilAffineMin", getSeuilAffineMin(top, p.threshold));
  if (PtWidget_t* w = ApWidget("PtNumericIntegerNoiseThreshold")) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, long(p.threshold), 0);
  setWidgetFlags("PtToggleButtonNoSpectrum", Pt_SET, p.noSpectrum == 1);
  showActiveParamSpectre(p.noSpectrum == 1 ? 1 : 0);
  // Must follow showActiveParamSpectre, which would otherwise free some of these controls again.
  if (flag_resol_monit_OK == 0)
    for (const char* name : {"PtLabelSpectrumDisplay", "PtToggleButtonSmoothing", "PtToggleButtonAffineCorrection",
                             "PtToggleEnvMaxN", "PtToggleButtonNoSpectrum", "PtSliderPaletteSpectreMin",
                             "PtSliderPaletteSpectreMax", "PtLabelSeuilAffineMin", "PtLabelSeuilAffineMax"})
      blockAndGrey(name);
}

int displayIndiceInCombo(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // As a window set-up this acts only before the window is realized; a call without apinfo goes
  // straight through.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  flag_window = 1;
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  const int g = num_spectre_actif >= 0 && num_spectre_actif < 4 ? num_spectre_actif : 0;
  const DoppGate* gate = pCurrentDopp[g];
  // Cleared before the null test, so that leaving early does not keep the rows of another gate.
  for (const StructIndice*& p : TabIndiceValide) p = nullptr;
  if (!gate) return Pt_CONTINUE;
  addIndice_in_ComboDopp(*gate);
  showChosenIndices(*gate);
  const ParamSpectre& p = CurrentParamSpectre;
  // One bit for each curve: courbe = 3 means the maximum and the mean without the directional
  // curve.
  const bool maxCurve = gate->courbe & 1, meanCurve = gate->courbe & 2, directional = gate->courbe & 4;
  setWidgetFlags("PtToggleEnvMax", Pt_SET, maxCurve && p.showForward == 1);
  setWidgetFlags("PtToggleEnvMaxN", Pt_SET, maxCurve && p.showReverse == 1);
  setWidgetFlags("PtToggleEnvMean", Pt_SET, meanCurve);
  setWidgetFlags("PtToggleEnvPlusMoins", Pt_SET, directional);
  // With neither of these curves, the mean toggle and "no spectrum" are locked, so the dialog
  // cannot be used to hide the spectrum in this state.
  if (!maxCurve && !directional) {
    blockAndGrey("PtToggleEnvMean");
    blockAndGrey("PtToggleButtonNoSpectrum");
  }
  setWidgetFlags("PtToggleCMS", Pt_SET, gate->scaleUnit == 2);
  setWidgetFlags("PtToggleKHZ", Pt_SET, gate->scaleUnit != 2);
  setCurrentParamSpectre(p, gate->gain);
  CurrentParamSpectreInit = CurrentParamSpectre;
  if (PtWidget_t* w = ApWidget("PtLabelVersionProg")) PtSetResource(w, Pt_ARG_TEXT_STRING, "Version 4.62a", 0);
  return Pt_CONTINUE;
}
