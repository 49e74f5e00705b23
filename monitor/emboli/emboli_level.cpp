/*
 * Fills two settings dialogs from global state, takes their fields back and closes them. The fill
 * callbacks block the main window and raise flag_window, and the closing paths undo both. For the
 * level dialog, OK and Enter share getSaveParamEmbole, but only OK takes the switches, writes the
 * device file and asks before a recount. While a monitoring is being acquired neither takes
 * anything, because the running detection keeps the settings it started with.
 */
#include "monitor/emboli/emboli_level.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/dialogs/widget_flags.h"
#include "common/emboli/param_emb.h"
#include "common/records/device_options.h"
#include "monitor/display/monitor_dialogs.h"
#include "monitor/emboli/emboli_histogram.h"
#include "monitor/emboli/emboli_toggle.h"
#include "monitor/emboli/histogram_pane.h"
#include "monitor/labels/message_texts.h"
#include "monitor/state/gate_globals.h"
#include "monitor/state/monitoring_state.h"
#include "monitor/state/save_state.h"
#include "monitor/state/start_globals.h"
#include "monitor/state/window_block.h"
#include "monitor/trends/trend_zone.h"
#include "platform/config/pxconfig.h"
#include "platform/gui/pt_dialogs.h"
#include "platform/gui/pt_resources.h"

int val_max_scale_embole = 200;

namespace {

constexpr const char* kLevelDialog = "Set_Embole_Level";
constexpr const char* kRecordDialog = "ConfigRecordMonit";

// These two are not opposites: with flag_monitoring other than 1 both are false, so
// !recordedLive() holds in more states than recordedStopped().
bool recordedLive() { return flag_monitoring == 1 && fftStarted == 1; }
bool recordedStopped() { return flag_monitoring == 1 && fftStarted != 1; }

// The two flags go together: one greys the widget, the other refuses input.
void ghost(const char* name, bool on) { setWidgetFlags(name, Pt_GHOST | Pt_BLOCKED, on); }

void setValue(const char* name, long value) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, value, 0);
}

// A double resource is handed over by address, whereas the long in setValue travels in the
// argument itself.
void setFloat(const char* name, double value) {
  if (PtWidget_t* w = ApWidget(name)) PtSetResource(w, Pt_ARG_NUMERIC_VALUE, &value, 0);
}

// The fallback is returned when the widget does not exist; callers pass the current setting, which
// then stays as it is.
long valueOf(const char* name, long fallback) {
  PtWidget_t* w = ApWidget(name);
  return w ? PtGetLong(w, Pt_ARG_NUMERIC_VALUE) : fallback;
}

int toggleOf(const char* name, int fallback) {
  PtWidget_t* w = ApWidget(name);
  return w ? ((PtWidgetFlags(w) & Pt_SET) ? 1 : 0) : fallback;
}

// Must be paired with an end() of the dialog block and flag_window back to 0, as closeDialog and
// on_validModeRecordSpectrum do.
void blockMain() {
  dialogBlock().block(Ph_CURSOR_INHERIT);
  flag_window = 1;
}

void closeDialog(const char* module) {
  flag_window = 0;
  redrawPaneSpectre();
  dialogBlock().end();
  if (PtWidget_t* d = ApWidget(module)) PtDestroyWidget(d);
}

// A saved monitoring whose settings change is no longer the one on disk.
void markChanged() {
  // Only state 2 drops to 1; in any other state neither the flag nor its display is touched.
  if (flag_monitoring_saved != 2) return;
  flag_monitoring_saved = 1;
  showMonitoringSaveState();
}

// Opens the device file for update (creating it when missing), writes the
// keys and closes; false when it cannot be opened or written.
template <class Write>
bool updateDeviceFile(Write write) {
  if (!PxConfigOpen(kDeviceConfigFile, PXCONFIG_WRITE) && !PxConfigOpen(kDeviceConfigFile, PXCONFIG_CREATE))
    return false;
  // The file is closed even after a failed write, and a failed close counts as a failure too, so
  // true means that both steps succeeded.
  const bool written = write();
  const bool closed = PxConfigClose() != 0;
  ::sync();
  return written && closed;
}

}  // namespace

void showEmbLevelValues() {
  initEmboleWidgetPointers();
  // Label k stands at the left edge of class k's bars: the class's lower
  // bound. The last class takes every stronger embolus, so its right edge
  // has no bound; with no class width every embolus is in the first class.
  // (A "0" under the first class put every bar one class too low.)
  const ParamEmb& p = CurrentParamEmb;
  char text[24];
  for (int k = 0; k < 9; ++k) {
    if (!ptLabelIntEmb[k]) continue;
    text[0] = '\0';
    // With threshold 6 and class width 4 the labels read 6, 10, 14 and so on up to 34 for k = 7,
    // and k = 8 stays blank. With width 0 only the first label gets a text.
    if (k < 8 && (k == 0 || p.classWidth > 0)) std::snprintf(text, sizeof text, "%d", int(p.threshold + k * p.classWidth));
    PtSetResource(ptLabelIntEmb[k], Pt_ARG_TEXT_STRING, text, 0);
  }
}

int fillEmboleLevel(PtWidget_t* widget, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  // The fields are filled once, before the dialog is realized; a call without apinfo fills them as
  // well.
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  if (widget) PtWidgetToFront(widget);
  blockMain();
  setValue("PtNumericIntegerMinIntensityThreshold", CurrentParamEmb.threshold);
  setValue("PtNumericIntegerMinEnergyThreshold", CurrentParamEmb.energyThreshold);
  setValue("PtNumericIntegerLevelIncrement", CurrentParamEmb.classWidth);
  // Shown as a percentage: an artefactLow of 0.5 gives 50. getSaveParamEmbole applies the inverse,
  // so the two formulas must change together.
  setFloat("PtNumericFloatCorrelFactor", (1.0 - CurrentParamEmb.artefactLow) * 100.0);
  setValue("PtNumericIntegerEmboliScaleValue", val_max_scale_embole);
  setWidgetFlags("PtToggleButtonDontRecordArtefact", Pt_SET, flagDontRecordArtefact == 1);
  setWidgetFlags("PtToggleButtonDontScrollOnArtefact", Pt_SET, flagDontScrollOnArtefact == 1);
  setWidgetFlags("PtToggleButtonAutoGainEmb", Pt_SET, flagAutoGainEmb == 1);
  // Live detection runs with the settings it started with.
  const bool detecting = recordedLive() && flag_embole == 1;
  for (const char* f : {"PtNumericIntegerMinIntensityThreshold", "PtNumericIntegerMinEnergyThreshold",
                        "PtNumericFloatCorrelFactor", "PtNumericIntegerEmboliScaleValue",
                        "PtNumericIntegerLevelIncrement"})
    ghost(f, detecting);
  // This loop only adds ghosting and has to follow the one above, which would otherwise clear
  // PtNumericFloatCorrelFactor again whenever detecting is false.
  if (flag_monitoring == 1)
    for (const char* f : {"PtNumericFloatCorrelFactor", "PtToggleButtonAutoGainEmb", "PtToggleButtonDontRecordArtefact"})
      ghost(f, true);
  return Pt_CONTINUE;
}

int getSaveParamEmbole() {
  ParamEmb& p = CurrentParamEmb;
  const int threshold = int(valueOf("PtNumericIntegerMinIntensityThreshold", p.threshold));
  std::printf("intensity:%d, recup:%d\n", int(p.threshold), threshold);
  // The comparison must come before the new threshold is stored, or no change would ever be seen.
  int changed = threshold != p.threshold ? 1 : 0;
  p.threshold = threshold;
  const int energy = int(valueOf("PtNumericIntegerMinEnergyThreshold", p.energyThreshold));
  if (recordedStopped() && energy != p.energyThreshold) changed = 1;
  p.energyThreshold = energy;
  p.classWidth = int(valueOf("PtNumericIntegerLevelIncrement", p.classWidth));
  if (PtWidget_t* w = ApWidget("PtNumericFloatCorrelFactor")) {
    // A field of 50 gives the bounds 0.5 and 2.0. A field of 100 gives a lower bound of 0, which
    // has no reciprocal, so the upper bound is set to 100.
    p.artefactLow = 1.0 - PtGetDouble(w, Pt_ARG_NUMERIC_VALUE) / 100.0;
    p.artefactHigh = p.artefactLow == 0.0 ? 100.0 : 1.0 / p.artefactLow;
  }
  val_max_scale_embole = int(valueOf("PtNumericIntegerEmboliScaleValue", val_max_scale_embole));
  // The main and the zoomed trend take the same maximum; one that does not exist is skipped.
  for (const char* trend : {"PtTrendEmbole", "PtTrendEmboleZoom"})
    if (PtWidget_t* w = ApWidget(trend)) PtSetResource(w, Pt_ARG_TREND_MAX, long(short(val_max_scale_embole)), 0);
  if (recordedStopped()) redrawTrendZone();
  return changed;
}

int launchMsgRedrawHistogram() {
  const std::string title = msgText("PtLabelRedrawHistogramTitle"), text = msgText("PtLabelRedrawHistogram");
  const std::string cancel = msgText("PtButtonCancel"), no = msgText("PtButtonNo"), yes = msgText("PtButtonYes");
  const char* buttons[] = {cancel.c_str(), no.c_str(), yes.c_str()};
  // Yes is the third button and the default, Cancel the first and the answer to Escape. No and
  // Cancel both end up as 0.
  const int answer = PtAlert(ApWidget("monitoring"), nullptr, title.c_str(), nullptr, text.c_str(), "helv14", 3,
                             buttons, nullptr, 3, 1, Pt_MODAL);
  return answer == 3 ? 1 : 0;
}

int on_setLevelOK(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  // Any widget other than the OK button just closes the dialog, and so does OK during a live
  // recording.
  if (widget && widget == ApWidget("PtButtonOKEmboleLevel") && !recordedLive()) {
    markChanged();
    flagDontRecordArtefact = toggleOf("PtToggleButtonDontRecordArtefact", flagDontRecordArtefact);
    flagDontScrollOnArtefact = toggleOf("PtToggleButtonDontScrollOnArtefact", flagDontScrollOnArtefact);
    flagAutoGainEmb = toggleOf("PtToggleButtonAutoGainEmb", flagAutoGainEmb);
    if (!writeEmboleSettingsInFile()) std::printf("error writing %s: emboli settings kept for this run\n", kDeviceConfigFile);
    const int changed = getSaveParamEmbole();
    // Runs after getSaveParamEmbole, so CurrentParamEmb already holds the new values when the
    // unchanged mode is set again.
    if (flag_monitoring != 1 && fftStarted == 1) setModeEmboleConfig(flag_embole);
    // The question comes last in the condition, so it appears only on a stopped recording whose
    // thresholds changed. A new class width alone does not set changed and asks nothing.
    if (recordedStopped() && changed == 1 && launchMsgRedrawHistogram() == 1) {
      std::printf("OK redraw histo\n");
      redrawHistogram();
    }
    showEmbLevelValues();
  }
  closeDialog(kLevelDialog);
  return Pt_CONTINUE;
}

int hotkeyEmboleLevel(PtWidget_t*, ApInfo_t*, PtCallbackInfo_t* cbinfo) {
  const PhEvent_t* ev = cbinfo ? cbinfo->event : nullptr;
  // Key releases and other keys are passed on; a call without an event is treated like a press of
  // Return.
  if (ev && (ev->type != Ph_EV_KEY || !PkIsKeyDown(ev->data.key.key_flags) || ev->data.key.key_sym != Pk_Return))
    return Pt_CONTINUE;
  // While acquiring, the interrupt thread owns the counts: a recount would
  // reset them under it and lose the emboli still queued.
  if (!recordedLive()) {
    markChanged();
    getSaveParamEmbole();
    showEmbLevelValues();
    // The outer test still lets through an acquisition with flag_monitoring other than 1, so
    // fftStarted is checked here before the counts are reset.
    if (fftStarted != 1) redrawHistogram();
  }
  closeDialog(kLevelDialog);
  return Pt_CONSUME;
}

bool writeEmboleSettingsInFile() {
  return updateDeviceFile([] {
    // The chain stops at the first key that fails, and the whole save then counts as failed.
    return PxConfigWriteInt("Emboli", "dontRecordArtefact", PXCONFIG_FMT_INT_DECIMAL, flagDontRecordArtefact) &&
           PxConfigWriteInt("Emboli", "dontScrollOnArtefact", PXCONFIG_FMT_INT_DECIMAL, flagDontScrollOnArtefact) &&
           PxConfigWriteInt("Emboli", "autoGainEmb", PXCONFIG_FMT_INT_DECIMAL, flagAutoGainEmb);
  });
}

bool writeModeRecordSpectrumInFile() {
  return updateDeviceFile([] {
    return PxConfigWriteInt("Ondix", "Mode record spectre", PXCONFIG_FMT_INT_DECIMAL, flag_record_full_spectre) != 0;
  });
}

int fillModeRecordMonit(PtWidget_t*, ApInfo_t* apinfo, PtCallbackInfo_t*) {
  if (apinfo && apinfo->reason != ABR_PRE_REALIZE) return Pt_CONTINUE;
  blockMain();
  setWidgetFlags("PtToggleButtonRecordFullSpectrum", Pt_SET, flag_record_full_spectre == 1);
  // The complement of the toggle above, so a mode other than 1 shows as envelope only.
  setWidgetFlags("PtToggleButtonRecordOnlyEnvelop", Pt_SET, flag_record_full_spectre != 1);
  return Pt_CONTINUE;
}

void getNewModeRecordSpectrum() {
  // Only the full-spectrum toggle is read; the envelope toggle is never consulted.
  flag_record_full_spectre = toggleOf("PtToggleButtonRecordFullSpectrum", flag_record_full_spectre);
}

int on_validModeRecordSpectrum(PtWidget_t* widget, ApInfo_t*, PtCallbackInfo_t*) {
  if (widget && widget == ApWidget("PtButtonOKModeRecordSpectrum")) {
    getNewModeRecordSpectrum();
    if (!writeModeRecordSpectrumInFile())
      std::printf("error writing %s: record mode kept for this run\n", kDeviceConfigFile);
  }
  // Reached by every button; one other than OK leaves the mode unchanged. The steps match
  // closeDialog except for the repaint, which goes to the Doppler window here.
  flag_window = 0;
  damageWindowDoppler();
  dialogBlock().end();
  if (PtWidget_t* d = ApWidget(kRecordDialog)) PtDestroyWidget(d);
  return Pt_CONTINUE;
}
