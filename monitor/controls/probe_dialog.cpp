/*
 * Shows and edits the probe settings of the active gate, working directly on the live gate
 * records. On opening, fillDialogSonde copies both gates of the pair, so that Cancel can put them
 * back after changeProbeMenu has rewritten them. OK reads the fields into the record, mirrors the
 * filter to the linked gate, then reprograms the board where that is allowed. Both exits end in
 * closeDialog, which drops the copies and releases the blocked windows. When frozen, the fields
 * are greyed and OK writes none of them.
 */
#include "monitor/controls/probe_dialog.h"

#include <cstdio>
#include <cstring>

#include "common/dialogs/widget_flags.h"
#include "common/records/device_options.h"
#include "common/records/gate_records.h"
#include "devlib/board_commands.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/controls/probe_view.h"
#include "monitor/display/modem_controls.h"
#include "monitor/gates/board_programming.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/state/gate_globals.h"
#include "monitor/gates/probe_select.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/replay_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"
#include "platform/gui/pt_list.h"

// Probe type before the latest change in the menu, or at opening if there was none. OK compares it
// with the current type.
int init_probecode = 0;

namespace {

constexpr const char* kDialog = "Sonde";
constexpr const char* kProbeBox = "PtComboBoxProbeMenu";
constexpr const char* kFilterBox = "PtComboBoxFilterMenuDopp";
constexpr const char* kAngle = "PtNumericIntegerAngleMenuDopp";
constexpr const char* kDiameter = "PtNumericIntegerDiameterMenuDopp";
constexpr const char* kPW = "PtToggleButtonEmissionPW";
constexpr const char* kCW = "PtToggleButtonEmissionCW";
constexpr const char* kExtIn = "PtToggleButtonExtInDopp";
constexpr const char* kOK = "PtButtonOKMenuSonde";

// Both gates of the probe as the dialog found them, for Cancel.
struct KeptGate {
  DoppGate* pointer = nullptr;
  DoppGate record{};
};
KeptGate kept[2];
// -1 means nothing is kept, which makes restoreRecords do nothing.
int keptGate = -1;

bool isFixedFilterProbe(int type) { return type == kProbeTO || type == kProbeSS; }

void blockAndGrey(const char* name, bool on) { setWidgetFlags(name, Pt_BLOCKED | Pt_GHOST, on); }
void setNumber(const char* name, long value) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, value, 0);
}
// The fallback is the record's own value, so a missing widget leaves the setting unchanged.
long number(const char* name, long fallback) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtGetLong(w, Pt_ARG_NUMERIC_VALUE) : fallback;
}
void selectItem(const char* name, long item) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_CBOX_SEL_ITEM, item, 0);
}
int selectedItem(const char* name) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtListSelectedPos(w) : 0;
}

// A probe item the active gate may take: fitted, permitted, allowed by the configuration.
bool itemAllowed(PtWidget_t* box, int item) {
  const char* text = box ? PtListItemText(box, item) : nullptr;
  if (!text || std::strcmp(text, "---") == 0) return false;
  return checkProbeValid(num_spectre_actif, probeSlotOfMenuItem(item)) == 1;
}

// g ^ k gives the pair: 2 and 3 for g = 2, 0 and 1 for g = 0. Pointer and contents are both kept,
// because a probe change may alter either. Both pointers must be valid.
void keepRecords(int g) {
  keptGate = g;
  for (int k = 0; k < 2; ++k) {
    DoppGate* p = pCurrentDopp[g ^ k];
    kept[k].pointer = p;
    kept[k].record = *p;
  }
}

// Must run before closeDialog, which forgets the copies and redraws the panes from the records.
void restoreRecords() {
  if (keptGate < 0) return;
  for (int k = 0; k < 2; ++k) {
    pCurrentDopp[keptGate ^ k] = kept[k].pointer;
    *kept[k].pointer = kept[k].record;
  }
  keptGate = -1;
}

void closeDialog() {
  flag_window = 0;
  if (PtWidget_t* dialog = ApWidget(kDialog)) PtDestroyWidget(dialog);
  dialogBlock().end();
  keptGate = -1;
  redrawPaneSpectre();
}

void setEmissionToggles(const DoppGate& d) {
  // Continuous emission is offered only for frequency codes 4 and 8, with the option on and no
  // fixed-filter probe. Otherwise PW is shown whatever depthGated says, and since OK reads the
  // toggle back, the gate is then written as pulsed.
  const bool choice = flag_CW_digit_ok == 1 && (d.freqCode == 4 || d.freqCode == 8) && !isFixedFilterProbe(d.probeType);
  const bool pulsed = choice ? d.depthGated == 1 : true;
  setWidgetFlags(kPW, Pt_SET, pulsed);
  setWidgetFlags(kCW, Pt_SET, !pulsed);
  // In multiport or bilateral mode the toggles still show the real emission but cannot be changed.
  const bool locked = !choice || mode_multiporte == 1 || mode_bilateral == 1;
  blockAndGrey(kPW, locked);
  blockAndGrey(kCW, locked);
}

// Frozen, the dialog only shows the settings.
void makeInsensitive() {
  for (const char* name : {kProbeBox, kFilterBox, kAngle, kDiameter, kPW, kCW, kExtIn}) blockAndGrey(name, true);
}

}  // namespace

int on_dialogSonde(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_BUT_RELEASE) return Pt_CONTINUE;
  // A single click is consumed as well, without opening anything.
  if (ev->data.ptr.click_count == 2) openDialogProbe();
  return Pt_CONSUME;
}

int openDialogProbe() {
  // Refused during a replay, while another dialog is open, during a live recording, and on gates 1
  // and 3, since the probe is chosen on the first gate of a pair.
  if (fftTimerStarted == 1 || flag_window == 1) return 0;
  if (fftStarted == 1 && flag_monitoring == 1) return 0;
  if (num_spectre_actif != 0 && num_spectre_actif != 2) return 0;
  PtWidget_t* window = ApWidget("monitoring");
  return ApCreateModule(kDialog, window, nullptr) ? 1 : 0;
}

int fillDialogSonde(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) {
    if (widget) PtWindowToFront(widget);
    return Pt_CONTINUE;
  }
  const int g = num_spectre_actif;
  dialogBlock().block(Ph_CURSOR_INHERIT);
  flag_window = 1;
  // Taken before any field can change a record, so that Cancel returns to the settings as they
  // were at opening.
  keepRecords(g);
  const DoppGate& d = *pCurrentDopp[g];
  init_probecode = d.probeType;
  if (PtWidget_t* box = ApWidget(kProbeBox)) {
    PtListDeleteAllItems(box);
    for (const char* name : nameInstru) PtListAddItems(box, &name, 1, 0);
  }
  selectItem(kProbeBox, probeMenuItem(d));
  if (isFixedFilterProbe(d.probeType))
    for (const char* name : {kProbeBox, kFilterBox, kDiameter}) blockAndGrey(name, true);
  affDialogProbeParameters();
  setWidgetFlags(kExtIn, Pt_SET, flag_extern == 1);
  if (fftStarted != 1) makeInsensitive();
  return Pt_CONTINUE;
}

void affDialogProbeParameters() {
  const DoppGate& d = *pCurrentDopp[num_spectre_actif];
  // Box items start at 1 and filters at 0: filter 2 is item 3, and OK takes the 1 off again. A
  // filter above 3 is shown as item 1.
  selectItem(kFilterBox, d.filter > 3 ? 1 : d.filter + 1);
  // The angle is a signed value held in an unsigned byte: a stored 246 is shown as -10, and OK
  // stores -10 as 246 again.
  setNumber(kAngle, static_cast<int8_t>(d.angle));
  setNumber(kDiameter, d.diameter);
  setEmissionToggles(d);
}

int changeProbeMenu(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const auto* cb = cbinfo ? static_cast<const PtListCallback_t*>(cbinfo->cbdata) : nullptr;
  // The callback's item is preferred; without callback data the box's own selection is used.
  const int item = cb ? cb->item_pos : selectedItem(kProbeBox);
  // A refused item leaves the records untouched but may stay selected in the box, which is why OK
  // checks the selection again.
  if (!itemAllowed(widget ? widget : ApWidget(kProbeBox), item)) {
    std::puts("sonde non autorisee !!");
    return Pt_CONTINUE;
  }
  const int g = num_spectre_actif;
  init_probecode = pCurrentDopp[g]->probeType;
  // Code 0 means there is no probe to load: the record stays and only the fields are refreshed.
  const int code = probeCodeForMenuItem(item, g, num_config);
  if (code != 0) fillStructProbeAnalog(g, code);
  affDialogProbeParameters();
  return Pt_CONTINUE;
}

int on_dialogSondeOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any widget other than OK is treated as Cancel.
  if (widget != ApWidget(kOK)) {
    restoreRecords();
    closeDialog();
    return Pt_CONTINUE;
  }
  activateExamMonitModified();
  if (!itemAllowed(ApWidget(kProbeBox), selectedItem(kProbeBox))) {
    std::puts("sonde non autorisee !!");
    return Pt_CONTINUE;
  }
  const int g = num_spectre_actif;
  DoppGate* d = pCurrentDopp[g];
  if (fftStarted == 1) {
    d->angle = uint8_t(int8_t(number(kAngle, static_cast<int8_t>(d->angle))));
    d->diameter = uint8_t(number(kDiameter, d->diameter));
    // A fixed-filter probe is held at 3 whatever the box shows. With nothing selected the result
    // is 0 - 1 = -1, and the range test below leaves the filter alone.
    const int filter = isFixedFilterProbe(d->probeType) ? 3 : selectedItem(kFilterBox) - 1;
    if (filter >= 0 && filter <= 3) {
      d->filter = uint8_t(filter);
      // A negative result means no linked gate.
      const int l = getCanalLinked(g);
      if (l >= 0) pCurrentDopp[l]->filter = uint8_t(filter);
      setFiltre(g, filter);
    }
    d->depthGated = widgetSet(kPW) ? 1 : 0;
    // M-mode needs pulsed emission, so its button is greyed in continuous mode.
    blockAndGrey("PtButtonModeM", d->depthGated != 1);
    flag_extern = widgetSet(kExtIn) ? 1 : 0;
    setModeExtern(g, flag_extern);
    if (g == 0 || g == 2) saveCurrentDopp(g);
    // A kProbeTO gate that already had this type skips the refill. In other cases the record is
    // filled again for its probe, and pCurrentDopp[g] is read afresh afterwards because d still
    // names the earlier record.
    if (!(d->probeType == kProbeTO && init_probecode == kProbeTO)) {
      fillStructProbeAnalog(g, d->probeType);
      showNewProbeConfig(pCurrentDopp[g]);
      if (pCurrentDopp[g]->depthGated == 0) setModuleTrendModeM(0);
    }
    // In read-only mode or with file_mode 2 and up, the board is neither programmed nor started.
    // Otherwise the parameters go out before the start.
    if (modeReadOnly != 1 && file_mode < 2) {
      setParamDopp(CurrentParamSpectre.modeM, 1);
      startDoppler();
    }
    affParamDopp();
  }
  closeDialog();
  return Pt_CONTINUE;
}
