/*
 * Lets the operator change the current vessel's probe, filter, angle, diameter and emission. A
 * double click opens the dialog, which is filled from the vessel's record; picking a probe copies
 * that probe's record into the vessel, and validating reads the widgets back and restarts a
 * running acquisition. Two kinds of record are in play: one per probe, and the vessel's own copy.
 * The vessel's settings are therefore saved before another probe's record overwrites them.
 */
#include "diag/dialogs/probe_dialog.h"

#include <cstdio>
#include <cstring>

#include "common/records/device_options.h"
#include "devlib/board_commands.h"
#include "diag/acquisition/vessel_acquisition.h"
#include "diag/dialogs/menu_actions.h"
#include "diag/exam/probe_records.h"
#include "diag/files/probe_file.h"
#include "diag/intake/acquisition_thread.h"
#include "diag/labels/param_labels.h"
#include "diag/labels/start_texts.h"
#include "diag/modem/modem_module.h"
#include "diag/processing/column_processing.h"
#include "diag/state/diag_globals.h"
#include "diag/window/window_blocking.h"
#include "platform/gui/ap_runtime.h"
#include "platform/gui/click_events.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"
#include "platform/gui/pt_loop.h"

namespace {

PtWidget_t* sonde_dialog = nullptr;
// Serves as both value and mask, so enabling or disabling a widget leaves its other flags, such as
// Pt_SET, alone.
constexpr long kOff = Pt_BLOCKED | Pt_GHOST;

PtWidget_t* W(const char* name) { return ApWidget(name); }

void setUsable(PtWidget_t* w, bool usable) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, usable ? 0 : kOff, kOff);
}
void setToggle(PtWidget_t* w, bool on) {
  if (w) PtSetResource(w, Pt_ARG_FLAGS, on ? Pt_SET : 0, Pt_SET);
}
bool toggled(const char* name) {
  PtWidget_t* w = W(name);
  return w && (PtWidgetFlags(w) & Pt_SET);
}
long numeric(const char* name) {
  PtWidget_t* w = W(name);
  return w ? PtGetLong(w, Pt_ARG_NUMERIC_VALUE) : 0;
}

// The last kind is left out of the list when flag_TO is not set.
int itemCount() { return flag_TO ? NB_PROBE_KINDS : NB_PROBE_KINDS - 1; }

// The operator sees nothing else of a refusal: the console line goes out at once.
void reportRefused() {
  std::printf("sonde non autorisee !!\n");
  std::fflush(stdout);
}

// The range is tested first, because item - 1 indexes nameInstru. A probe named "---" is refused
// even though it has a place in the list.
bool refused(int item) {
  return item < 1 || item > NB_PROBE_KINDS || std::strcmp(nameInstru[item - 1], "---") == 0;
}

void showFilter(const ParamDop& p) {
  // List positions start at 1: filter 0 selects position 1 and filter 3 position 4, while a value
  // of 4 or more falls back to position 1.
  if (PtWidget_t* combo = W("PtComboBoxFilterMenuDopp")) PtListSelectPos(combo, p.filtre < 4 ? p.filtre + 1 : 1);
}

// PW and CW from the record's emission; only the 4 and 8 MHz probes may
// switch, and only on a board that can emit continuously.
void showEmission(ParamDop& p) {
  PtWidget_t* pw = W("PtToggleButtonEmissionPW");
  PtWidget_t* cw = W("PtToggleButtonEmissionCW");
  // This changes the record itself, not just the display: without continuous emission on the
  // board, the vessel is put back to pulsed.
  if (!flag_CW_digit_ok) p.pulse = 1;
  setToggle(pw, p.pulse == 1);
  setToggle(cw, p.pulse != 1);
  const bool switchable = flag_CW_digit_ok && (p.probefrequency == 4 || p.probefrequency == 8);
  setUsable(pw, switchable);
  setUsable(cw, switchable);
}

void closeDialog() { closeDialogOfDoppler(sonde_dialog); }

int on_menuSonde(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* info) {
  if (fftTimerStarted.load() == 1 || flag_archive == 2) return Pt_CONTINUE;
  const PhEvent_t* ev = info ? info->event : nullptr;
  // Only the end of a double click opens the dialog; a single click passes through.
  if (!isEndOfClick(ev) || ev->data.ptr.click_count < 2) return Pt_CONTINUE;
  ApCreateModule("Sonde", W("doppler"), nullptr);
  return Pt_CONTINUE;
}

int displayMenuSonde(PtWidget_t* dialog, ApInfo_t* ai, PtCallbackInfo_t*) {
  if (ai && ai->reason != ABR_POST_REALIZE) return Pt_CONTINUE;
  ParamDop* p = currentParamDop();
  // Without a current record the function leaves before openDialogOfDoppler, so the dialog is
  // neither registered nor filled.
  if (!p) return Pt_CONTINUE;
  openDialogOfDoppler(sonde_dialog, dialog);
  PtSetResource(W("PtNumericIntegerAngleMenuDopp"), Pt_ARG_NUMERIC_VALUE, p->angle, 0);
  PtSetResource(W("PtNumericIntegerDiameterMenuDopp"), Pt_ARG_NUMERIC_VALUE, p->diameter, 0);
  if (PtWidget_t* combo = W("PtComboBoxProbeMenu")) {
    // The list is rebuilt at each opening, as its length depends on flag_TO.
    PtListDeleteAllItems(combo);
    for (int k = 0; k < itemCount(); ++k) {
      const char* name = nameInstru[k];
      PtListAddItems(combo, &name, 1, 0);
    }
    const int item = probeItemOf(*p);
    // A kind-2 probe has no entry when flag_TO is off, so nothing is selected then.
    if (item <= itemCount()) PtListSelectPos(combo, item);
  }
  showFilter(*p);
  showEmission(*p);
  // On a frozen vessel only angle and diameter stay editable. This must follow showEmission, which
  // could otherwise enable the PW and CW toggles again.
  if (fftStarted.load() != 1) {
    for (const char* name : {"PtComboBoxFilterMenuDopp", "PtLabelFilterMenuDopp", "PtComboBoxProbeMenu", "PtLabelProbeMenu",
                             "PtToggleButtonEmissionPW", "PtToggleButtonEmissionCW"})
      setUsable(W(name), false);
  }
  return Pt_CONTINUE;
}

int changeProbeMenu(PtWidget_t* combo, ApInfo_t*, PtCallbackInfo_t* info) {
  const auto* cb = info ? static_cast<const PtListCallback_t*>(info->cbdata) : nullptr;
  // The position comes from the callback data when there is any, otherwise from the list's current
  // selection.
  const int item = cb ? cb->item_pos : PtListSelectedPos(combo);
  if (refused(item)) {
    reportRefused();
    return Pt_CONTINUE;
  }
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  // Saved first, because the next assignment replaces the vessel's whole record. The change takes
  // effect on the record as soon as a probe is picked, before validation.
  saveParamCurrentProbe(p);
  *p = *probeRecordOfItem(item);
  PtSetResource(W("PtNumericIntegerAngleMenuDopp"), Pt_ARG_NUMERIC_VALUE, p->angle, 0);
  PtSetResource(W("PtNumericIntegerDiameterMenuDopp"), Pt_ARG_NUMERIC_VALUE, p->diameter, 0);
  showFilter(*p);
  setUsable(W("PtComboBoxFilterMenuDopp"), true);
  setUsable(W("PtLabelFilterMenuDopp"), true);
  showEmission(*p);
  return Pt_CONTINUE;
}

int changeParamSonde(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  PtWidget_t* combo = W("PtComboBoxProbeMenu");
  const int item = combo ? PtListSelectedPos(combo) : 0;
  // 0 means that nothing is selected or the list is absent; the dialog then stays open and nothing
  // changes.
  if (item < 1 || item > 7) return Pt_CONTINUE;
  if (refused(item)) {
    reportRefused();
    return Pt_CONTINUE;
  }
  ParamDop* p = currentParamDop();
  if (!p) return Pt_CONTINUE;
  saveParamCurrentProbe(p);
  // Angle and diameter are written into the probe's own record before it is copied to the vessel,
  // so both hold them. Filter and emission are set afterwards, on the vessel's record only.
  ParamDop* chosen = probeRecordOfItem(item);
  chosen->angle = static_cast<int8_t>(numeric("PtNumericIntegerAngleMenuDopp"));
  chosen->diameter = static_cast<uint8_t>(numeric("PtNumericIntegerDiameterMenuDopp"));
  *p = *chosen;
  PtWidget_t* filter = W("PtComboBoxFilterMenuDopp");
  const int filterItem = filter ? PtListSelectedPos(filter) : 0;
  // Turns the 1-based position back into the stored value, so position 3 gives filter 2. With no
  // selection, the filter copied from the probe's record stays.
  if (filterItem >= 1) p->filtre = static_cast<uint8_t>(filterItem - 1);
  setFiltre(0, p->filtre);
  PtWidget_t* modeM = W("PtButtonModeM");
  if (toggled("PtToggleButtonEmissionPW")) {
    p->pulse = 1;
    setUsable(modeM, true);
  } else {
    p->pulse = 0;
    // M-mode is available only with pulsed emission, so choosing continuous also leaves M-mode if
    // it is on.
    setUsable(modeM, false);
    if (CurrentParamSpectre.modeM == 1) setModuleVaVModeM(0);
  }
  // Only a running acquisition receives the new settings and is restarted; a frozen vessel just
  // has its record and labels updated.
  if (fftStarted.load() == 1) {
    setParamDopp(p, 1);
    startDoppler();
  }
  affParamDopp(p, 1);
  closeDialog();
  return Pt_CONTINUE;
}

int on_cancelDisplayMenu(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  closeDialog();
  return Pt_CONTINUE;
}

}  // namespace

// Returns a pointer to the shared record itself, so writing through it changes that probe's
// settings. Item 3 has no case and takes the default, the 4 MHz record.
ParamDop* probeRecordOfItem(int item) {
  switch (item) {
    case 1: return &CurrentPen1M;
    case 2: return &CurrentPen2M;
    case 4: return &CurrentPen8M;
    case 5: return &CurrentPen16M;
    case 6: return &CurrentPenTO;
    default: return &CurrentPen4M;
  }
}

int probeItemOf(const ParamDop& p) { return probeNameIndex(&p) + 1; }

void registerProbeDialogCallbacks() {
  ApRegisterCallback("on_menuSonde", on_menuSonde);
  ApRegisterCallback("displayMenuSonde", displayMenuSonde);
  ApRegisterCallback("changeProbeMenu", changeProbeMenu);
  ApRegisterCallback("changeParamSonde", changeParamSonde);
  ApRegisterCallback("on_cancelDisplayMenu", on_cancelDisplayMenu);
}
