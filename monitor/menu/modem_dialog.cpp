/*
 * Shows the M-mode settings in their dialog and keeps the two palette limits in step with the gain
 * and threshold fields. fillParamModeM writes the stored settings first and then calls
 * showCurrentSeuilPalette, which reads the fields, so that order matters. Neither function writes
 * the fields back to CurrentParamSpectre.
 */
#include "monitor/menu/modem_dialog.h"

#include "common/dialogs/widget_flags.h"
#include "common/display/modem_image.h"
#include "common/records/gate_records.h"
#include "common/records/probe_physics.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/window/show_config.h"
#include "platform/gui/photon.h"

namespace {

void setValue(const char* name, long resource, long value) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, resource, value, 0);
}

// The fallback covers a dialog without that widget; callers pass the stored setting.
long valueOf(const char* name, long resource, long fallback) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtGetLong(w, resource) : fallback;
}

// Gives the two callback names registered with it a target that has no effect.
int doNothing(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) { return Pt_CONTINUE; }

}  // namespace

int fillParamModeM(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (widget) PtWindowToFront(widget);
  setValue("PtGaugeGainModeM", Pt_ARG_GAUGE_VALUE, CurrentParamSpectre.modeMGain[0]);
  setWidgetFlags("PtToggleButtonZoomModeMYes", Pt_SET, flag_visu_modeM == 1);
  // Any flag other than 1 shows as No, so exactly one of the pair is set.
  setWidgetFlags("PtToggleButtonZoomModeMNo", Pt_SET, flag_visu_modeM != 1);
  setValue("PtNumericIntegerNoiseThresholdModeM", Pt_ARG_NUMERIC_VALUE, CurrentParamSpectre.modeMThreshold);
  // An active number outside 0..3 falls back to gate 0. If that gate is null, the pulse counts
  // stay as created.
  const int g = num_spectre_actif >= 0 && num_spectre_actif < 4 ? num_spectre_actif : 0;
  if (const DoppGate* d = pCurrentDopp[g]) {
    setValue("PtNumericIntegerNbPulseModeNormal", Pt_ARG_NUMERIC_VALUE, getNbPulseEmission(0, d->freqCode));
    setValue("PtNumericIntegerNbPulseModeM", Pt_ARG_NUMERIC_VALUE, getNbPulseEmission(1, d->freqCode));
  }
  showCurrentSeuilPalette(nullptr, nullptr, nullptr);
  return Pt_CONTINUE;
}

int showCurrentSeuilPalette(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  // The fields as they stand: the limits follow the gain and threshold
  // before OK stores them.
  const int gain = int(valueOf("PtGaugeGainModeM", Pt_ARG_GAUGE_VALUE, CurrentParamSpectre.modeMGain[0]));
  const int threshold =
      int(valueOf("PtNumericIntegerNoiseThresholdModeM", Pt_ARG_NUMERIC_VALUE, CurrentParamSpectre.modeMThreshold));
  // The upper limit comes from the gain alone; the lower one needs that result and the threshold,
  // so it is computed second.
  const int top = getSeuilAffineModeMMax(gain);
  setValue("PtNumericIntegerSeuilPaletteModeMMax", Pt_ARG_NUMERIC_VALUE, top);
  setValue("PtNumericIntegerSeuilPaletteModeMMin", Pt_ARG_NUMERIC_VALUE, getSeuilAffineModeMMin(top, threshold));
  return Pt_CONTINUE;
}

int exitDialogModeM(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t*) {
  if (PtWidget_t* dialog = ApWidget("dialogParamModeM")) PtDestroyWidget(dialog);
  // The configuration is shown while flag_window is still raised; the flag and the block are
  // released afterwards.
  showConfig(num_config, 0);
  flag_window = 0;
  dialogBlock().end();
  return Pt_CONSUME;
}

void registerModeMDialogCallbacks() {
  ApRegisterCallback("fillParamModeM", fillParamModeM);
  ApRegisterCallback("showCurrentSeuilPalette", showCurrentSeuilPalette);
  ApRegisterCallback("exitDialogModeM", exitDialogModeM);
  ApRegisterCallback("hotkeyModeM", doNothing);
  ApRegisterCallback("launchDialogConfig", doNothing);
}
