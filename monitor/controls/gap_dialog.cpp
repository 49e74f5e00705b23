/*
 * Opens a dialog that edits the gap of the active gate, converting between the record's whole
 * depth steps and the field's millimetres with coefPtMM. Filling the dialog sets flag_window and
 * blocks the other windows; closing it undoes both. OK closes only after the gap has passed its
 * check, and Enter takes the same path as the OK button.
 */
#include "monitor/controls/gap_dialog.h"

#include <cmath>

#include "common/records/gate_records.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/display/gate_parameters.h"
#include "monitor/gates/gate_pair.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "platform/gui/photon.h"

namespace {

constexpr const char* kDialog = "Set_Gap_Depth";
constexpr const char* kField = "PtNumericFloatGap";
constexpr int kMaxGapSteps = 32;

// Used for both OK and cancel, so the block and flag_window are released on either path; while the
// flag stays 1, on_changeGap opens no further dialog.
void closeDialog() {
  if (PtWidget_t* dialog = ApWidget(kDialog)) PtDestroyWidget(dialog);
  flag_window = 0;
  dialogBlock().end();
  redrawPaneSpectre();
}

}  // namespace

// Rounds to the nearest step: with 0.5 mm steps, 3.2 mm is 6.4 steps and becomes 6, shown again as
// 3.0 mm. A step size of zero or less gives 0 and avoids the division.
int gapStepsOfMillimetres(double mm, float stepMm) { return stepMm > 0 ? int(lrintf(float(mm / stepMm))) : 0; }
double gapMillimetresOfSteps(int steps, float stepMm) { return double(steps * stepMm); }

int on_changeGap(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (file_mode == 2 || fftStarted != 1 || flag_window == 1) return Pt_CONTINUE;
  if (getCanalLinked(num_spectre_actif) < 0) return Pt_CONTINUE;
  ApCreateModule(kDialog, ApWidget("monitoring"), nullptr);
  return Pt_CONTINUE;
}

int fillDepthGap(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // Only the call before realization fills the field and takes the block; any other call just
  // raises the window, so the block is not taken twice.
  if (!apinfo || apinfo->reason != ABR_PRE_REALIZE) {
    if (widget) PtWindowToFront(widget);
    return Pt_CONTINUE;
  }
  dialogBlock().block(Ph_CURSOR_INHERIT);
  flag_window = 1;
  const DoppGate& d = *pCurrentDopp[num_spectre_actif];
  if (PtWidget_t* field = ApWidget(kField)) {
    // The smallest gap offered is one step and the largest 32, so at 0.5 mm per step the field
    // runs from 0.5 to 16 mm.
    const double step = d.coefPtMM;
    PtSetResource(field, Pt_ARG_NUMERIC_MIN, &step, 0);
    const double most = gapMillimetresOfSteps(kMaxGapSteps, d.coefPtMM);
    PtSetResource(field, Pt_ARG_NUMERIC_MAX, &most, 0);
    const double value = gapMillimetresOfSteps(d.gap, d.coefPtMM);
    PtSetResource(field, Pt_ARG_NUMERIC_VALUE, &value, 0);
  }
  return Pt_CONTINUE;
}

int saveSetDepthGap() {
  const int g = num_spectre_actif;
  const DoppGate& d = *pCurrentDopp[g];
  PtWidget_t* field = ApWidget(kField);
  const int gap = field ? gapStepsOfMillimetres(PtGetDouble(field, Pt_ARG_NUMERIC_VALUE), d.coefPtMM) : d.gap;
  // The check comes before any change, so a refused gap leaves the gates as they were.
  if (checkGapValid(gap, CurrentParamSpectre.modeM) != 0) return -1;
  setGapDepthDigital(d.depth, gap, g);
  showPairDepths(g);
  return 0;
}

int on_SetGap(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (widget == ApWidget("PtButtonOkSetGap") && saveSetDepthGap() != 0) return Pt_CONTINUE;
  closeDialog();
  return Pt_CONTINUE;
}

int hotkeySetGap(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  if (!ev || ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags)) return Pt_CONTINUE;
  if (ev->data.key.key_sym != Pk_Return) return Pt_CONTINUE;
  return on_SetGap(ApWidget("PtButtonOkSetGap"), nullptr, nullptr);
}
