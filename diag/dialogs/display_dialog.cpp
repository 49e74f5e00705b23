/*
 * Runs two dialogs of the Doppler window, opened by a double click in on_Indice: the display
 * settings and the choice of filter. display_Indice fills the first from the vessel and
 * CurrentParamSpectre and keeps a copy of the latter. change_Indice writes the widgets back at
 * each change and, on OK, compares with that copy to decide whether the stored spectrum is
 * processed again. The index lists and TabIndiceValide are always refilled together, since a
 * chosen list item is looked up in that table.
 */
#include "diag/dialogs/display_dialog.h"

#include <cstdio>
#include <cstring>

#include "common/dialogs/widget_flags.h"
#include "common/display/envelope_trace.h"
#include "common/display/palette_strip.h"
#include "common/display/spectre_image.h"
#include "common/display/transfer_tables.h"
#include "common/processing/index_catalogue.h"
#include "common/processing/index_names.h"
#include "common/processing/transfer_table.h"
#include "diag/cursors/cursors.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/dialogs/spectrum_mode.h"
#include "diag/files/load_protocol.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/modem/modem_module.h"
#include "diag/panes/spectre_pane.h"
#include "diag/processing/column_processing.h"
#include "diag/processing/index_set.h"
#include "diag/state/diag_globals.h"
#include "diag/state/diag_rings.h"
#include "diag/window/window_blocking.h"
#include "platform/config/pxconfig.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/click_events.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"

namespace {

PtWidget_t* affichage = nullptr;
PtWidget_t* dialogIndice = nullptr;
// The spectrum settings as they were when the dialog opened, the reference for
// spectrumSettingsChanged.
ParamSpectre CurrentParamSpectreInit{};
// The index rows on offer, in list order: item n of a combo box is entry n - 1, and unused entries
// are null.
const StructIndice* TabIndiceValide[kNbIndices + 1] = {};
constexpr long kOff = Pt_BLOCKED | Pt_GHOST;

PtWidget_t* W(const char* name) { return ApWidget(name); }
void setUsable(const char* name, bool usable) {
  // kOff is also the mask, so the widget's other flags keep their state.
  if (PtWidget_t* w = W(name)) PtSetResource(w, Pt_ARG_FLAGS, usable ? 0 : kOff, kOff);
}
void setLabel(const char* name, int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  if (PtWidget_t* w = W(name)) PtSetResource(w, Pt_ARG_TEXT_STRING, text, 0);
}

const char* const kCombos[6] = {"PtComboBoxIndiceDopp0", "PtComboBoxIndiceDopp1", "PtComboBoxIndiceDopp2",
                                "PtComboBoxIndiceDopp3", "PtComboBoxIndiceDopp4", "PtComboBoxIndiceDopp5"};

// Empty when the name table is not loaded or the row has no name number.
const char* indexName(const StructIndice& e) {
  return pStr_Indice && e.nameNo >= 0 ? pStr_Indice[e.nameNo] : "";
}

bool toProbeOf(const ParamDop& p) { return p.probefrequency == 4 && p.type_probe == 2; }

void addIndice_in_ComboDopp(const ParamDop& p) {
  // Cleared first, because a shorter list would leave old rows behind its end.
  for (auto& e : TabIndiceValide) e = nullptr;
  int n = 0;
  for (int r : offeredIndices(p.type_resol, p.courbe_aff, toProbeOf(p))) TabIndiceValide[n++] = &TabIndiceSRC[r];
  for (const char* combo : kCombos) {
    PtWidget_t* w = W(combo);
    if (!w) continue;
    PtListDeleteAllItems(w);
    for (int k = 0; k < n; ++k) {
      const char* name = indexName(*TabIndiceValide[k]);
      PtListAddItems(w, &name, 1, 0);
    }
  }
}

// The last two fields are not read from widgets: both toggles count as usable until
// affEnvelopValide says otherwise.
EnvelopeToggles readToggles() {
  return {widgetSet("PtToggleButtonEnvlp"), widgetSet("PtToggleButtonEnvlpN"), widgetSet("PtToggleButtonEnvlpMoy"),
          widgetSet("PtToggleButtonEnvlpDir"), widgetSet("PtToggleButtonNoSpectrum"), true, true};
}

void showToggles(const EnvelopeToggles& t) {
  setWidgetFlags("PtToggleButtonEnvlp", Pt_SET, t.upper);
  setWidgetFlags("PtToggleButtonEnvlpN", Pt_SET, t.lower);
  setWidgetFlags("PtToggleButtonEnvlpMoy", Pt_SET, t.mean);
  setWidgetFlags("PtToggleButtonEnvlpDir", Pt_SET, t.dir);
  setWidgetFlags("PtToggleButtonNoSpectrum", Pt_SET, t.noSpectrum);
  setUsable("PtToggleButtonEnvlpMoy", t.meanUsable);
  setUsable("PtToggleButtonNoSpectrum", t.noSpectrumUsable);
}

void showThresholds(int gain, int percent) {
  const int top = getSeuilAffineMax(gain);
  // The lower threshold derives from the upper one, so the gain moves both.
  const int bottom = getSeuilAffineMin(top, percent);
  if (PtWidget_t* s = W("PtSliderPaletteSpectreMax")) PtSetResource(s, Pt_ARG_GAUGE_VALUE, top, 0);
  if (PtWidget_t* s = W("PtSliderPaletteSpectreMin")) PtSetResource(s, Pt_ARG_GAUGE_VALUE, bottom, 0);
  setLabel("PtLabelSeuilAffineMax", top);
  setLabel("PtLabelSeuilAffineMin", bottom);
}

void closeDisplayDialog() { closeDialogOfDoppler(affichage); }

void writeModeSmoothingInFile(int on) {
  // If the file cannot be opened nothing is saved, though the setting still holds in
  // CurrentParamSpectre.
  if (PxConfigOpen("/home/config/fileInit.cfg", PXCONFIG_WRITE) != 1) return;
  PxConfigWriteBool("Doppler", "Mode_smoothing", PXCONFIG_FMT_BOOL_TRUE, on);
  PxConfigClose();
}

bool spectrumSettingsChanged() {
  const ParamSpectre& a = CurrentParamSpectre;
  const ParamSpectre& b = CurrentParamSpectreInit;
  return a.smoothing != b.smoothing || a.noSpectrum != b.noSpectrum || a.threshold != b.threshold ||
         a.showForward != b.showForward || a.showReverse != b.showReverse || a.affineCorrection != b.affineCorrection;
}

int display_Indice(PtWidget_t* dialog, ApInfo_t* ai, PtCallbackInfo_t*) {
  // The widgets can be looked up and filled only after the dialog is realized, so earlier calls do
  // nothing.
  if (ai && ai->reason != ABR_POST_REALIZE) return Pt_CONTINUE;
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  openDialogOfDoppler(affichage, dialog);
  addIndice_in_ComboDopp(*p);
  for (int k = 0; k < 6; ++k)
    if (PtWidget_t* w = W(kCombos[k])) PtSetResource(w, Pt_ARG_TEXT_STRING, indexName(TabIndice()[k]), 0);
  const int bits = p->courbe_aff;
  // Bit 1 stands for the upper and the lower envelope together; showForward and showReverse tell
  // which of them is on.
  EnvelopeToggles t{(bits & 1) && CurrentParamSpectre.showForward, (bits & 1) && CurrentParamSpectre.showReverse,
                    (bits & 2) != 0, (bits & 4) != 0, CurrentParamSpectre.noSpectrum != 0, true, true};
  // With neither bit 1 nor bit 4 there is no envelope, so the mean curve and the hiding of the
  // spectrum are not offered.
  if (!(bits & 1) && !(bits & 4)) t.meanUsable = t.noSpectrumUsable = false;
  showToggles(t);
  setWidgetFlags("PtToggleButtonCms", Pt_SET, p->type_resol == 2);
  setWidgetFlags("PtToggleButtonHz", Pt_SET, p->type_resol != 2);
  setWidgetFlags("PtToggleButtonSmoothing", Pt_SET, CurrentParamSpectre.smoothing != 0);
  setWidgetFlags("PtToggleButtonAffineCorrection", Pt_SET, CurrentParamSpectre.affineCorrection != 0);
  showThresholds(p->gain, CurrentParamSpectre.threshold);
  if (PtWidget_t* w = W("PtNumericIntegerNoiseThreshold"))
    PtSetResource(w, Pt_ARG_NUMERIC_VALUE, CurrentParamSpectre.threshold, 0);
  showActiveParamSpectre(CurrentParamSpectre.noSpectrum ? 1 : 0);
  // Taken once the widgets are filled and before change_Indice can alter a setting.
  CurrentParamSpectreInit = CurrentParamSpectre;
  if (PtWidget_t* w = W("PtLabelVersionDiag")) PtSetResource(w, Pt_ARG_TEXT_STRING, "Version 4.62a", 0);
  return Pt_CONTINUE;
}

EnvelopeToggle toggleOf(PtWidget_t* w) {
  // The check of w keeps a null widget from matching a toggle that is not found.
  if (w && w == W("PtToggleButtonEnvlp")) return EnvelopeToggle::Upper;
  if (w && w == W("PtToggleButtonEnvlpN")) return EnvelopeToggle::Lower;
  if (w && w == W("PtToggleButtonEnvlpDir")) return EnvelopeToggle::Dir;
  return EnvelopeToggle::Other;
}

// Answers the dialog's controls and its OK button alike. Settings take effect in the vessel and in
// CurrentParamSpectre at once; OK adds the check for an empty display, the closing and the redraw.
int change_Indice(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  EnvelopeToggles t = readToggles();
  const EnvelopeToggle which = toggleOf(widget);
  // Only the three envelope toggles exclude one another; for the other widgets the toggles are
  // taken as they stand.
  if (which != EnvelopeToggle::Other) {
    affEnvelopValide(which, t);
    showToggles(t);
    if (!t.noSpectrumUsable) showActiveParamSpectre(1);
  }
  // Upper and mean give 1 + 2 = 3, dir and mean give 4 + 2 = 6; display_Indice decodes the same
  // bits.
  p->courbe_aff = static_cast<uint8_t>(curveBitsOf(t));
  courbeAff = p->courbe_aff;
  p->type_resol = widgetSet("PtToggleButtonCms") ? 2 : 1;
  CurrentParamSpectre.smoothing = widgetSet("PtToggleButtonSmoothing") ? 1 : 0;
  writeModeSmoothingInFile(CurrentParamSpectre.smoothing);
  CurrentParamSpectre.affineCorrection = 1;
  if (PtWidget_t* w = W("PtNumericIntegerNoiseThreshold"))
    CurrentParamSpectre.threshold = static_cast<int32_t>(PtGetLong(w, Pt_ARG_NUMERIC_VALUE));
  setParamAffineSpectre(0, p->gain, CurrentParamSpectre.threshold);
  CurrentParamSpectre.noSpectrum = t.noSpectrum ? 1 : 0;
  p->modeEnvOnly = static_cast<uint8_t>(CurrentParamSpectre.noSpectrum);
  // The dir envelope counts as forward, although it excludes the upper toggle.
  CurrentParamSpectre.showForward = (t.upper || t.dir) ? 1 : 0;
  CurrentParamSpectre.showReverse = t.lower ? 1 : 0;
  p->indiceP = static_cast<uint8_t>(CurrentParamSpectre.showForward);
  p->indiceN = static_cast<uint8_t>(CurrentParamSpectre.showReverse);
  // The indices on offer depend on the unit and the curve bits, so the lists are rebuilt after
  // both are stored.
  addIndice_in_ComboDopp(*p);
  if (widget != W("PtButtonOKAff") && !(widget && ApName(widget) && std::strcmp(ApName(widget), "PtButtonOKAff") == 0))
    return Pt_CONTINUE;
  // Hiding the spectrum with no curve chosen would leave nothing to show, so the message appears
  // and the dialog stays open.
  if (t.noSpectrum && !t.upper && !t.lower && !t.mean && !t.dir) {
    launchMsgNoEnvSelected();
    return Pt_CONTINUE;
  }
  affParamDopp(p, 0);
  // Stored columns are processed again only when acquisition is stopped, one of the compared
  // settings differs from the copy and flag_resol_monit_OK is 1.
  const bool reprocess = fftStarted.load() != 1 && spectrumSettingsChanged() && flag_resol_monit_OK == 1;
  closeDisplayDialog();
  if (fftStarted.load() != 1) {
    // Reprocessing comes before the redraw, so that the page shows the new columns.
    if (reprocess) upgradeBufferSpectre(p, 0);
    affSpectre(num_col_aff);
    // The value fields are written anew because their text depends on the unit, which may have
    // changed.
    moveSliderSpeedValueAll(p);
  }
  return Pt_CONTINUE;
}

int on_combo_indice_Aff(PtWidget_t* combo, ApInfo_t*, PtCallbackInfo_t* info) {
  if (!info || info->reason_subtype != 0) return Pt_CONTINUE;
  const auto* cb = static_cast<const PtListCallback_t*>(info->cbdata);
  const int item = cb ? cb->item_pos : 0;
  // List positions start at 1. The table has one entry more than there are indices, so the highest
  // position let through still falls inside it, and a null entry is refused.
  if (item < 1 || item > kNbIndices + 1 || !TabIndiceValide[item - 1]) return Pt_CONTINUE;
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  // The combo box's own place gives the slot: the third box sets indice[2].
  for (int k = 0; k < 6; ++k)
    if (combo == W(kCombos[k])) p->indice[k].id = static_cast<uint32_t>(TabIndiceValide[item - 1]->id);
  setindices(p);
  return Pt_CONTINUE;
}

int on_changeNoiseThreshold(PtWidget_t* field, ApInfo_t*, PtCallbackInfo_t*) {
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  // Takes effect before OK, but the copy from the opening stays, so a changed threshold still
  // counts as a change there.
  CurrentParamSpectre.threshold = static_cast<int32_t>(PtGetLong(field, Pt_ARG_NUMERIC_VALUE));
  setParamAffineSpectre(0, p->gain, CurrentParamSpectre.threshold);
  const int top = getSeuilAffineMax(p->gain);
  setLabel("PtLabelSeuilAffineMax", top);
  setLabel("PtLabelSeuilAffineMin", getSeuilAffineMin(top, CurrentParamSpectre.threshold));
  return Pt_CONTINUE;
}

int on_Indice(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  // Neither dialog opens while the timer flag is 1.
  if (fftTimerStarted.load() == 1 || !info || !info->event) return Pt_CONTINUE;
  const PhEvent_t* ev = info->event;
  if (!isEndOfClick(ev)) return Pt_CONTINUE;
  const PhPointerEvent_t& ptr = ev->data.ptr;
  if (ptr.click_count >= 2) {
    // The menu button opens the filter dialog, any other button the display settings.
    const bool menu = (ptr.buttons & Ph_BUTTON_MENU) != 0;
    ApCreateModule(menu ? "dialog_indice" : "Affichage", W("doppler"), nullptr);
  } else {
    // A single click hands the keys back to the spectrum.
    showFocusWindow(0);
  }
  return Pt_CONTINUE;
}

int fillDialogIndices(PtWidget_t* dialog, ApInfo_t* ai, PtCallbackInfo_t*) {
  if (ai && ai->reason != ABR_POST_REALIZE) return Pt_CONTINUE;
  // Kept so that on_dialogIndices can destroy the dialog whichever of its buttons is pressed.
  dialogIndice = dialog;
  if (PtWidget_t* combo = W("PtComboBoxSelectFilter")) PtListSelectPos(combo, num_filter);
  return Pt_CONTINUE;
}

int on_dialogIndices(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (widget == W("PtButtonOKDialogIndices")) {
    // Read before the dialog is destroyed; any button but OK leaves the filter alone.
    if (PtWidget_t* combo = W("PtComboBoxSelectFilter")) num_filter = PtListSelectedPos(combo);
    activateFilter(envDiag.filter, num_filter);
  }
  if (dialogIndice) PtDestroyWidget(dialogIndice);
  dialogIndice = nullptr;
  return Pt_CONTINUE;
}

}  // namespace

// Rows come in ascending table order, which becomes the order of the lists.
std::vector<int> offeredIndices(int unitType, int curveBits, bool toProbe) {
  std::vector<int> rows;
  for (int r = 0; r < kNbIndices; ++r)
    if (checkIndiceValid(toProbe ? 0 : 1, unitType, curveBits, r)) rows.push_back(r);
  return rows;
}

// Makes the toggles consistent after one envelope toggle changed: upper and lower may be on
// together, but dir excludes both. Switching dir on with upper set clears upper; switching off the
// last envelope clears and disables the mean and no-spectrum toggles. Any other toggle changes
// nothing.
void affEnvelopValide(EnvelopeToggle changed, EnvelopeToggles& t) {
  bool ok = false;
  if (changed == EnvelopeToggle::Upper || changed == EnvelopeToggle::Lower) {
    ok = t.upper || t.lower;
    if (ok) t.dir = false;
  } else if (changed == EnvelopeToggle::Dir) {
    ok = t.dir;
    if (ok) t.upper = t.lower = false;
  } else {
    return;
  }
  t.meanUsable = t.noSpectrumUsable = ok;
  if (!ok) t.mean = t.noSpectrum = false;
}

int curveBitsOf(const EnvelopeToggles& t) { return ((t.upper || t.lower) ? 1 : 0) + (t.dir ? 4 : 0) + (t.mean ? 2 : 0); }

void registerDisplayDialogCallbacks() {
  ApRegisterCallback("display_Indice", display_Indice);
  ApRegisterCallback("change_Indice", change_Indice);
  ApRegisterCallback("on_combo_indice_Aff", on_combo_indice_Aff);
  ApRegisterCallback("on_changeNoiseThreshold", on_changeNoiseThreshold);
  ApRegisterCallback("on_Indice", on_Indice);
  ApRegisterCallback("fillDialogIndices", fillDialogIndices);
  ApRegisterCallback("on_dialogIndices", on_dialogIndices);
  ApRegisterRawDraw("drawPalette", drawPalette);
}
