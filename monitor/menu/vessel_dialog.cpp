/*
 * Runs the vessel editor: fillVesselName loads the active gate's name and side, the callbacks
 * change them in the widgets, and applyEditor passes the result to renameVessel. Until then
 * nothing reaches the gate, so leaving with Escape discards the edits. The side lives in the combo
 * box, mirrored by three toggles, and setSide keeps the two together. The territories live in
 * territoire, a bit set that the toggles and the F2 cycle update along with the name list.
 */
#include "monitor/menu/vessel_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/dialogs/widget_flags.h"
#include "common/records/gate_records.h"
#include "common/records/name_field.h"
#include "common/vessels/vessel_dialog_widgets.h"
#include "common/vessels/vessel_editor.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/menu/monitor_menu.h"
#include "monitor/menu/vessel_rename.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

// Holds one bit per territory switched on; it can become 0 when the last toggle is cleared.
uint16_t territoire = kTranscranial;
char label_no_name_vessel[49] = "-";

namespace {

void fillList(uint16_t territories) { fillVesselNameList(territories, label_no_name_vessel); }

// One territory alone: its toggle set, the others cleared.
void setNewTerritory(uint16_t t) {
  territoire = t;
  for (const TerritoryToggle& tt : kTerritoryToggles) setWidgetFlags(tt.toggle, Pt_SET, tt.bit == t);
  fillList(t);
}

// Combo positions count from 1 and equal the side codes. No combo box, no selection or a position
// outside 1 to 3 gives side 3.
int currentSide() {
  PtWidget_t* combo = ApWidget("PtComboBoxSide");
  const int pos = combo ? PtListSelectedPos(combo) : 0;
  return pos >= 1 && pos <= 3 ? pos : 3;
}

// The side code in the combo box and its toggle.
void setSide(int side) {
  if (PtWidget_t* combo = ApWidget("PtComboBoxSide")) PtSetResource(combo, Pt_ARG_CBOX_SEL_ITEM, side, 0);
  // Toggle i stands for side i + 1, so side 2 sets kSideToggles[1] and clears the other two.
  for (int i = 0; i < 3; ++i) setWidgetFlags(kSideToggles[i], Pt_SET, i + 1 == side);
}

void closeEditor() {
  closeMonitorDialog(ApWidget("editVaisseau"));
  if (PtWidget_t* w = ApWidget("monitoring")) PtWindowFocus(w);
}

// OK and Enter: an empty name keeps the editor open.
int applyEditor() {
  PtWidget_t* field = ApWidget("EditVaisseau");
  const char* name = field ? PtGetString(field, Pt_ARG_TEXT_STRING) : nullptr;
  // The editor closes only after a successful rename; a missing field arrives as a null name and
  // is refused like an empty one.
  if (renameVessel(name, currentSide()) != 0) return -1;
  closeEditor();
  return 0;
}

}  // namespace

int fillVesselName(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Calls for a reason other than pre-realize only give the list the keyboard focus; the fields
  // must not be refilled then, or edits would be lost.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) {
    if (PtWidget_t* list = ApWidget("listVaisseau")) PtContainerGiveFocus(list, nullptr);
    return Pt_CONTINUE;
  }
  if (widget) PtWindowToFront(widget);
  dialogBlock().block();
  flag_window = 1;
  // The index is checked before use; without a valid gate the editor opens with an empty name and
  // side 3.
  const DoppGate* d = (num_spectre_actif >= 0 && num_spectre_actif < 4) ? pCurrentDopp[num_spectre_actif] : nullptr;
  // The length is bounded by the field size, since a name may fill its record without a
  // terminator. The temporary string lives until the call returns.
  if (PtWidget_t* field = ApWidget("EditVaisseau"))
    PtSetResource(field, Pt_ARG_TEXT_STRING, d ? std::string(d->vesselName, strnlen(d->vesselName, sizeof d->vesselName)).c_str() : "", 0);
  setSide(d && d->side >= 1 && d->side <= 3 ? d->side : 3);
  // The list starts from this territory whatever was selected at the previous opening.
  setNewTerritory(kTranscranial);
  return Pt_CONTINUE;
}

int affListVaisseau(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  for (const TerritoryToggle& tt : kTerritoryToggles) {
    // The same callback serves all the territory toggles; the widget tells which one was clicked.
    if (ApWidget(tt.toggle) != widget) continue;
    // The toggle has already changed when this runs, so Pt_SET is its new state. With A on,
    // switching B on makes territoire A and B but lists B alone; switching B off again lists what
    // remains, A.
    if (PtWidgetFlags(widget) & Pt_SET) {
      territoire = uint16_t(territoire | tt.bit);
      fillList(tt.bit);  // the territory switched on replaces the list
    } else {
      territoire = uint16_t(territoire & ~tt.bit);
      fillList(territoire);
    }
  }
  return Pt_CONTINUE;
}

int on_changeTerritory(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // From a set of several, the cycle goes on from the first of the cycle.
  uint16_t from = kTranscranial;
  for (const TerritoryToggle& tt : kTerritoryToggles)
    if (territoire == tt.bit) from = tt.bit;
  // Leaves a single territory selected, even when several were on before.
  setNewTerritory(nextTerritory(from));
  return Pt_CONSUME;
}

int on_changeSide(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setSide(nextSide(currentSide()));
  return Pt_CONSUME;
}

// Clicking the toggle that is already set keeps that side, because setSide sets its flag again.
int editVesselSide(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  for (int i = 0; i < 3; ++i)
    if (ApWidget(kSideToggles[i]) == widget) setSide(i + 1);
  return Pt_CONTINUE;
}

// The combo box already holds the new choice; going through setSide brings the toggles in line
// with it.
int editComboBoxSide(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setSide(currentSide());
  return Pt_CONTINUE;
}

int editVesselName(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // List positions start at 1, so 0 means no selection and the name field keeps its text.
  const int pos = widget ? PtListSelectedPos(widget) : 0;
  const char* text = pos > 0 ? PtListItemText(widget, pos) : nullptr;
  if (text)
    if (PtWidget_t* field = ApWidget("EditVaisseau")) PtSetResource(field, Pt_ARG_TEXT_STRING, text, 0);
  return Pt_CONTINUE;
}

// Checks an insertion before the text widget accepts it, against the current text and the range
// being replaced.
int on_changeLabelVessel(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* cb = cbinfo ? static_cast<PtTextCallback_t*>(cbinfo->cbdata) : nullptr;
  // Deletions carry no new text and pass unchecked, as they can't lengthen the name.
  if (!cb || cb->length <= 0 || !cb->text) return Pt_CONTINUE;
  const char* current = widget ? PtGetString(widget, Pt_ARG_TEXT_STRING) : nullptr;
  // The inserted text is measured within cb->length, so it needs no terminator. When the result
  // would not fit, a zero length drops the whole insertion rather than part of it.
  if (!nameEditFits(current ? current : "", cb->start_pos, cb->end_pos,
                    std::string_view(cb->text, strnlen(cb->text, size_t(cb->length)))))
    cb->length = 0;
  return Pt_CONTINUE;
}

int on_VesselNameOK(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The result can be ignored: on failure the editor simply stays open for another try.
  applyEditor();
  return Pt_CONSUME;
}

int hotkeyEditVaisseau(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  auto* key = cbinfo && cbinfo->event ? static_cast<PhKeyEvent_t*>(PhGetData(cbinfo->event)) : nullptr;
  // Only the first press counts; key repeats and releases pass on, so holding F1 doesn't run
  // through the sides.
  if (!key || !PkIsFirstDown(key->key_flags)) return Pt_CONTINUE;
  switch (key->key_sym) {
    case Pk_Return:
      if (applyEditor() != 0) std::printf("pb with vessel name...\n");
      return Pt_CONSUME;
    // The two cycling callbacks don't use their arguments, so null is enough here and for F2.
    case Pk_F1: on_changeSide(nullptr, nullptr, nullptr); return Pt_CONSUME;
    case Pk_F2: on_changeTerritory(nullptr, nullptr, nullptr); return Pt_CONSUME;
    case Pk_Escape: closeEditor(); return Pt_CONSUME;
    default: return Pt_CONTINUE;
  }
}

int on_changeVesselName(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  openDialogVessel();
  return Pt_CONSUME;
}

void registerVesselCallbacks() {
  ApRegisterCallback("fillVesselName", fillVesselName);
  ApRegisterCallback("affListVaisseau", affListVaisseau);
  ApRegisterCallback("on_changeTerritory", on_changeTerritory);
  ApRegisterCallback("on_changeSide", on_changeSide);
  ApRegisterCallback("editVesselSide", editVesselSide);
  ApRegisterCallback("editComboBoxSide", editComboBoxSide);
  ApRegisterCallback("editVesselName", editVesselName);
  ApRegisterCallback("on_changeLabelVessel", on_changeLabelVessel);
  ApRegisterCallback("on_VesselNameOK", on_VesselNameOK);
  ApRegisterCallback("hotkeyEditVaisseau", hotkeyEditVaisseau);
  ApRegisterCallback("on_changeVesselName", on_changeVesselName);
}
