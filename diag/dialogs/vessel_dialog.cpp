/*
 * Runs the modal editor for the current vessel's name, side and territories, and writes the result
 * back on confirmation. The opener waits in runModalDialog while the registered callbacks work:
 * on_renameDopp fills the widgets from the examination, then the toggles, lists and keys change
 * them. The name and side being edited live only in the widgets, while the territory mask is also
 * kept in a variable beside them. Nothing reaches the examination before launchEditOK.
 * flag_rename_vessel and index_exam_current must be set before opening, because the set-up chooses
 * the title, the vessel and the side from them.
 */
#include "diag/dialogs/vessel_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "common/vessels/vessel_dialog_widgets.h"
#include "common/vessels/vessel_editor.h"
#include "devlib/key_symbols.h"
#include "diag/dialogs/dialog_keys.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/exam/proto_model.h"
#include "diag/files/load_protocol.h"
#include "diag/files/settings.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/flow_messages.h"
#include "diag/state/review_state.h"
#include "diag/state/walk_state.h"
#include "diag/vessels/vessel_rename.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/click_events.h"
#include "platform/gui/photon.h"

namespace {

ModalDialog dialog;
// Follows the territory toggles while the dialog is up and keeps its last value after closing. A
// cancelled choice therefore stays here until on_renameDopp fills it again at the next opening.
uint16_t territories = kTranscranial;

// A null widget counts as not set, so loops over the toggles need no check of their own.
bool isSet(PtWidget_t* w) { return w && (PtWidgetFlags(w) & Pt_SET) != 0; }

void fillList(uint16_t shown) { fillVesselNameList(shown, label_no_name_vessel); }

// Exactly the territories of `mask` set, listed.
void showTerritories(uint16_t mask) {
  territories = mask;
  for (const TerritoryToggle& t : kTerritoryToggles) setWidgetFlags(t.toggle, Pt_SET, (mask & t.bit) != 0);
  fillList(mask);
}

Exam* exam() { return currentExam(); }

// The result is borrowed from the examination. It is null without an examination or for an index
// outside the list, so a caller must test it.
Vessel* vesselAt(int k) {
  Exam* e = exam();
  if (!e || k < 0 || k >= static_cast<int>(e->vessels.size())) return nullptr;
  return e->vessels[static_cast<size_t>(k)].get();
}

// Renaming shows the vessel's side; naming the side of the vessel before it
// (the first its own); a vessel added outside the protocol has none.
int sideToShow() {
  if (addV_HP == 1) return SIDE_NONE;
  // With flag_rename_vessel at 0 and index 1, vessel 0 gives the side: after a left MCA the dialog
  // proposes left (2). Index 0 has no predecessor and reads itself.
  const Vessel* v = vesselAt(flag_rename_vessel == 1 || index_exam_current == 0 ? index_exam_current
                                                                                : index_exam_current - 1);
  return v ? sideOf(v->v) : SIDE_NONE;
}

// List positions count from 1, with 0 for no selection, so a position serves directly as the side
// code: 1 right, 2 left, 3 none.
int selectedSide() {
  PtWidget_t* combo = ApWidget("PtComboBoxSide");
  return combo ? PtListSelectedPos(combo) : 0;
}

void setMessageResource(const char* widget, long resource, const char* label) {
  if (PtWidget_t* w = ApWidget(widget)) PtSetResource(w, resource, msgText(label), 0);
}

// Both confirm and cancel end here. If mode_focus_text stayed at 1, hotkeyEditVaisseau would
// ignore the keys at the next opening.
void closeVesselDialog() {
  // The field may lose the focus by its destruction, with no event.
  mode_focus_text = 0;
  closeModalDialog(dialog);
}

void keepAlone(uint16_t territory) { showTerritories(territory); }

void showBalloon(PtWidget_t* widget, const char* label) {
  constexpr PgColor_t kBalloonFill = 0xFFFFC0;
  if (widget)
    PtInflateBalloon(nullptr, widget, int(PtGetLong(widget, Pt_ARG_BALLOON_POSITION)), msgText(label), "helv12",
                     kBalloonFill, Pg_BLACK);
}

}  // namespace

void openDialogVessel() {
  runModalDialog(dialog, "editVaisseau");
}

void renameV() {
  flag_rename_vessel = 1;
  openDialogVessel();
}

int on_vesselName(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  if (fftTimerStarted.load() == 1) return Pt_CONTINUE;
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!isEndOfClick(ev)) return Pt_CONTINUE;
  // Only the first click of a series counts, so a double click does not ask for the dialog a
  // second time.
  if (ev->data.ptr.click_count != 1 || !(ev->data.ptr.buttons & Ph_BUTTON_SELECT)) return Pt_CONTINUE;
  renameV();
  return Pt_CONSUME;
}

// Fills the dialog before it is realized. Called for another reason, it only moves the focus to
// the list, away from the name field, whose focus would disable the shortcut keys.
int on_renameDopp(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) {
    if (PtWidget_t* list = ApWidget("listVaisseau")) PtContainerGiveFocus(list, nullptr);
    return Pt_CONTINUE;
  }
  openDialogOfDoppler(dialog.widget, widget);
  if (PtWidget_t* ok = ApWidget("PtButtonEditOk")) PtSetResource(ok, Pt_ARG_FLAGS, 0L, Pt_GHOST | Pt_BLOCKED);
  const Vessel* v = vesselAt(index_exam_current);
  // The length is bounded by the array, since a name that fills it may have no terminating zero.
  const std::string name = v ? std::string(v->v.name, strnlen(v->v.name, sizeof v->v.name)) : "";
  if (PtWidget_t* field = ApWidget("EditVaisseau")) PtSetResource(field, Pt_ARG_TEXT_STRING, name.c_str(), 0);
  setSide(sideToShow());
  // A protocol that never chose its territories starts with transcranial.
  const uint16_t mask = exam() ? exam()->head.territoire & 0xFF : 0;
  // The mask holds only the low eight bits. A stored value of 0x0300 gives 0 here and so also
  // starts with transcranial.
  showTerritories(mask ? mask : uint16_t(kTranscranial));
  // The list stands on the vessel's own name; a name it does not hold
  // (typed, or numbered) is highlighted nowhere rather than mistaken.
  if (PtWidget_t* list = ApWidget("listVaisseau")) PtListGotoPos(list, int(PtListItemPos(list, name.c_str())));
  const char* title = flag_rename_vessel == 1 ? "PtLabelRenameVessel" : "PtLabelNameAndNextVessel";
  setMessageResource("editVaisseau", Pt_ARG_WINDOW_TITLE, title);
  // The dialog carries its title inside, as the device's windows do.
  setMessageResource("PtLabelTitleVaisseau", Pt_ARG_TEXT_STRING, title);
  // When a just-stored vessel is being named, leaving the dialog means accepting its default name,
  // so the cancel button says so. A rename keeps the button's own text.
  if (flag_rename_vessel != 1) setMessageResource("PtButtonCancelV", Pt_ARG_TEXT_STRING, "PtLabelDefaultVesselName");
  showModeNameVessel();
  return Pt_CONTINUE;
}

int hotkeyEditVaisseau(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  // Enter and space would otherwise confirm while the operator is typing; Pt_CONTINUE leaves the
  // key to the field.
  if (mode_focus_text == 1) return Pt_CONTINUE;
  // F1 and the third pedal step the side, F2 and the fourth the territory.
  auto step = [](uint32_t sym) {
    switch (sym) {
      case Pk_F1:
      case kKeyF27: setNewSide(); return Pt_CONSUME;
      case Pk_F2:
      case kKeyF28: setNewTerritory(); return Pt_CONSUME;
      default: return Pt_CONTINUE;
    }
  };
  // The lambda drops the result of launchEditOK: after a failed rename the dialog simply stays
  // open for another try.
  return dialogHotkey(cbinfo, [] { launchEditOK(); }, launchEditCancel, step);
}

int editV(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* list = widget ? widget : ApWidget("listVaisseau");
  // Position 0 means nothing is selected, and the name field then keeps what was typed.
  const int pos = list ? PtListSelectedPos(list) : 0;
  const char* text = pos > 0 ? PtListItemText(list, pos) : nullptr;
  if (text)
    if (PtWidget_t* field = ApWidget("EditVaisseau")) PtSetResource(field, Pt_ARG_TEXT_STRING, text, 0);
  return Pt_CONTINUE;
}

int editlateral(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Toggle i stands for side i + 1, so the second one gives 2, left. A widget that matches none
  // leaves 0, which clears all three toggles.
  int side = 0;
  for (int i = 0; i < 3; ++i)
    if (widget && ApWidget(kSideToggles[i]) == widget) side = i + 1;
  setSide(side);
  return Pt_CONTINUE;
}

int comboboxside(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // Selects the same item again, but through setSide, so that the toggles follow the combo box.
  setSide(selectedSide());
  return Pt_CONTINUE;
}

void setSide(int side) {
  // Every code outside 1 to 3 becomes 0, which equals no i + 1 below and so leaves no toggle set.
  if (side < SIDE_RIGHT || side > SIDE_NONE) side = 0;
  // Selecting shows the item's text in the combo box too.
  if (PtWidget_t* combo = ApWidget("PtComboBoxSide")) PtListSelectPos(combo, side);
  for (int i = 0; i < 3; ++i) setWidgetFlags(kSideToggles[i], Pt_SET, i + 1 == side);
}

// The combo box holds the current side, so the step starts from its selection: from 3 the next is
// 1.
void setNewSide() { setSide(nextSide(selectedSide())); }

int on_changeSide(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setNewSide();
  return Pt_CONSUME;
}

int affListVaisseau(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  for (const TerritoryToggle& t : kTerritoryToggles) {
    if (!widget || ApWidget(t.toggle) != widget) continue;
    if (isSet(widget)) {
      // The mask grows while the list narrows. With cervical and lower arterial set, switching
      // transcranial on keeps three bits but lists only the transcranial names; confirming stores
      // all three.
      territories = uint16_t(territories | t.bit);
      fillList(t.bit);  // the territory switched on replaces the list
    } else {
      // The mask is rebuilt from the toggles, which already show the new state. Switching the last
      // one off gives 0 and an empty list.
      uint16_t still = 0;
      for (const TerritoryToggle& o : kTerritoryToggles)
        if (isSet(ApWidget(o.toggle))) still = uint16_t(still | o.bit);
      territories = still;
      fillList(still);
    }
  }
  return Pt_CONTINUE;
}

int affListCerv(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  keepAlone(kTranscranial);
  return Pt_CONTINUE;
}

int affListBras(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  keepAlone(kUpperArterial);
  return Pt_CONTINUE;
}

int affListInf(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  keepAlone(kLowerArterial);
  return Pt_CONTINUE;
}

int ballontete(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  showBalloon(widget, "PtLabelTranscranial");
  return Pt_CONTINUE;
}

int balloonbras(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  showBalloon(widget, "PtLabelUpperMembers");
  return Pt_CONTINUE;
}

int balloonjambe(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  showBalloon(widget, "PtLabelLowerMembers");
  return Pt_CONTINUE;
}

void setNewTerritory() {
  // Stays 0 when no toggle is set. With transcranial and cervical both set, the first in table
  // order, transcranial, is the start, and cervical alone remains.
  uint16_t from = 0;
  for (const TerritoryToggle& t : kTerritoryToggles)
    if (isSet(ApWidget(t.toggle))) {
      from = t.bit;
      break;
    }
  showTerritories(nextTerritory(from));
}

int on_changeTerritory(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  setNewTerritory();
  return Pt_CONSUME;
}

unsigned dialogTerritories() { return territories; }

int on_selectNameVessel(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // The flag must change first, because both the settings writer and showModeNameVessel take it
  // from the global. The choice is saved at once, so cancelling the dialog does not undo it.
  flag_name_vessel = isSet(widget) ? 1 : 0;
  writeParamModeExplorerInFile();
  showModeNameVessel();
  return Pt_CONTINUE;
}

void showModeNameVessel() {
  for (const char* toggle : {"PtToggleButtonNameVesselAuto", "PtToggleButtonNameVessel"})
    setWidgetFlags(toggle, Pt_SET, flag_name_vessel == 1);
}

int launchEditOK() {
  Exam* e = exam();
  PtWidget_t* field = ApWidget("EditVaisseau");
  const char* name = field ? PtGetString(field, Pt_ARG_TEXT_STRING) : nullptr;
  // The rename comes before any other change: if it fails, the confirmation mark, the territories
  // and the dialog stay as they were.
  if (!e || renameVessel(e, index_exam_current, name, selectedSide()) != 0) {
    std::printf("pb with vessel name...\n");
    return -1;
  }
  if (Vessel* v = vesselAt(index_exam_current)) v->v.name_confirmed = 1;
  // Bits beyond the eight territories stay as the protocol had them.
  e->head.territoire = static_cast<uint16_t>((e->head.territoire & 0xFF00) | territories);
  // Closing comes last because it ends the opener's wait; by then the examination holds the new
  // name, side and territories.
  closeVesselDialog();
  return 0;
}

int editOK(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  launchEditOK();
  return Pt_CONSUME;
}

void launchEditCancel() { closeVesselDialog(); }

int editCancel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  launchEditCancel();
  return Pt_CONSUME;
}

// Must run before the dialog is first opened. The strings are the names under which the callbacks
// are looked up, so each must keep its exact spelling.
void registerVesselDialogCallbacks() {
  ApRegisterCallback("on_vesselName", on_vesselName);
  ApRegisterCallback("on_renameDopp", on_renameDopp);
  ApRegisterCallback("hotkeyEditVaisseau", hotkeyEditVaisseau);
  ApRegisterCallback("editV", editV);
  ApRegisterCallback("editlateral", editlateral);
  ApRegisterCallback("comboboxside", comboboxside);
  ApRegisterCallback("on_changeSide", on_changeSide);
  ApRegisterCallback("affListVaisseau", affListVaisseau);
  ApRegisterCallback("affListCerv", affListCerv);
  ApRegisterCallback("affListBras", affListBras);
  ApRegisterCallback("affListInf", affListInf);
  ApRegisterCallback("ballontete", ballontete);
  ApRegisterCallback("balloonbras", balloonbras);
  ApRegisterCallback("balloonjambe", balloonjambe);
  ApRegisterCallback("on_changeTerritory", on_changeTerritory);
  ApRegisterCallback("on_selectNameVessel", on_selectNameVessel);
  ApRegisterCallback("editOK", editOK);
  ApRegisterCallback("editCancel", editCancel);
}
